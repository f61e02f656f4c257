// Parsing of host failures.
#include "domain/session/failure.h"

#include <algorithm>

namespace calmora::domain {

namespace {

// Starts with an upper-case letter and holds only A–Z, digits and underscores: "REVISION_CONFLICT"
// passes, "Write failed: disk full" does not, and neither could UNEXPECTED_REPLY with its lower
// case and hyphen.
bool isBareCode(std::string_view text) {
    return !text.empty() && text.front() >= 'A' && text.front() <= 'Z' &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

} // namespace

Failure hostFailure(std::string text) {
    Failure f;
    // Tested before the move below, which leaves `text` moved-from.
    if (isBareCode(text))
        f.code = text;
    f.text = std::move(text);
    return f;
}

Failure codeFailure(std::string_view code) {
    return Failure{std::string(code), std::string(code)};
}

// For command "load" the text reads "unexpected-reply: load".
Failure unexpectedReply(std::string_view command) {
    return Failure{std::string(UNEXPECTED_REPLY),
                   std::string(UNEXPECTED_REPLY) + ": " + std::string(command)};
}

} // namespace calmora::domain
