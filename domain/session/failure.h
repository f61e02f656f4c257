// How a storage or host operation fails: one small value with a code to decide on and a text to
// show. A host failure is parsed into it once, where the reply comes in; everything further on
// compares codes and never searches texts.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace calmora::domain {

// Codes the host sends bare; the document validation codes are in envelope.h.
inline constexpr std::string_view REVISION_CONFLICT = "REVISION_CONFLICT";
inline constexpr std::string_view DIRECTORY_SELECTION_INVALID = "DIRECTORY_SELECTION_INVALID";
inline constexpr std::string_view TARGET_EXISTS = "TARGET_EXISTS";
// The host answered with a value of another shape than the command promises.
inline constexpr std::string_view UNEXPECTED_REPLY = "unexpected-reply";

struct Failure {
    // A bare host code, a validation code or UNEXPECTED_REPLY; empty when the host sent a message.
    std::string code;
    // What the storage-recovery view shows: the host's text as it came, or the code.
    std::string text;

    bool is(std::string_view c) const { return !code.empty() && code == c; }
    bool operator==(const Failure&) const = default;
};

// A host failure text: a bare upper-case code ("REVISION_CONFLICT"), a message, or a message, ": "
// and a system or parser error. Only a bare code carries a code.
Failure hostFailure(std::string text);
// A failure that is its code, such as a validation code.
Failure codeFailure(std::string_view code);
// The reply to `command` did not have the shape the command promises.
Failure unexpectedReply(std::string_view command);

template <class T> using Result = std::expected<T, Failure>;
template <class T> using Callback = std::function<void(Result<T>)>;
struct Done {};

} // namespace calmora::domain
