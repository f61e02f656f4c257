// The one trim for text people type: names, titles and notes lose the white space at their ends,
// whichever script or input method produced it. Every caller, the widgets included, goes through it
// so that a name the dialog accepts is the name the rule stores.
#pragma once

#include <string>
#include <string_view>

namespace calmora::domain {

// The Unicode White_Space property: tab to carriage return, space, U+0085, the no-break, ogham and
// typographic spaces (U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F), the line and paragraph
// separators (U+2028, U+2029) and the ideographic space (U+3000) that Chinese input methods type.
// Zero-width characters and the byte order mark are not white space.
bool isWhiteSpace(char32_t codePoint);

// UTF-8 text without the white space at either end. Bytes that are not well-formed UTF-8 are never
// white space, so a damaged text loses nothing but real spaces.
std::string trimmed(std::string_view text);

} // namespace calmora::domain
