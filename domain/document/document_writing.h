// The text of a document, written straight from its records in the document file format
// (common/json_format.h), for the interface to hand to the host as it is: no nlohmann value of the whole
// document is built on the way.
#pragma once

#include <cstddef>
#include <expected>
#include <string>

#include "domain/document/document_model.h"

namespace calmora::domain {

// Byte for byte what write_document_json(toJson(envelope)) gives, and the same failure for what JSON
// cannot carry (a string that is no UTF-8, a number that is not finite). `sizeHint` is room made up
// front (the size of the last text is a good one), so a text of several MB is not copied as it grows.
std::expected<std::string, std::string> writeDocumentText(const DocumentEnvelope& envelope,
                                                          std::size_t sizeHint = 0);

} // namespace calmora::domain
