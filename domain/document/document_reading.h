// The record rules and readers of the document format over any JSON view (json_view.h), for the
// envelope to validate and read a document from a nlohmann value or straight from simdjson's parse.
// Instantiated in document_rules.cpp and document_model.cpp for every view of CALMORA_FOR_EACH_JSON_VIEW.
#pragma once

#include "domain/document/document_model.h"
#include "domain/document/json_view.h"
#ifdef CALMORA_HAVE_SIMDJSON
#include "domain/document/simdjson_view.h"
#endif

namespace calmora::domain {

template <class V> bool validAppData(V j);
template <class V> bool validGuideState(V j);
// Requires a value that passed the envelope's rules.
template <class V> DocumentEnvelope readEnvelope(V j);

#ifdef CALMORA_HAVE_SIMDJSON
#define CALMORA_FOR_EACH_JSON_VIEW(X)                                                                        \
    X(NlohmannView<const nlohmann::json>)                                                                    \
    X(NlohmannView<nlohmann::json>)                                                                          \
    X(SimdjsonView)
#else
#define CALMORA_FOR_EACH_JSON_VIEW(X)                                                                        \
    X(NlohmannView<const nlohmann::json>)                                                                    \
    X(NlohmannView<nlohmann::json>)
#endif

#define CALMORA_INSTANTIATE_RULES(V)                                                                         \
    template bool validAppData<V>(V);                                                                        \
    template bool validGuideState<V>(V);
#define CALMORA_INSTANTIATE_READERS(V) template DocumentEnvelope readEnvelope<V>(V);

} // namespace calmora::domain
