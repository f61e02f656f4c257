// Serialiser for the document file format (see json_format.h).
//
// Written by hand rather than with json::dump so that numbers follow the format exactly
// (std::to_chars gives the shortest round-trip text; dump would write 5.0 for an integral double)
// and so that a few MB serialise without intermediate copies.
#include "common/json_format.h"

#include "common/json_read.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace calmora {
namespace {

// Containers this deep or deeper are written on one line. Indenting every level makes the file
// grow with the square of the nesting (a 10 KB value nested 5,000 deep took 50 MB); with the
// indent stopping here, no element costs more than a line break and 2 * kIndentedLevels spaces
// beyond its compact form. Documents themselves never nest this deep.
constexpr int kIndentedLevels = 10;

// Bytes written as they are: printable ASCII other than the quote and the backslash (a table, so the
// scan over a run costs one look-up a byte).
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

} // namespace

bool JsonTextWriter::indented(int depth) const {
    return pretty_ && depth < kIndentedLevels;
}

void JsonTextWriter::newline(bool indent, int depth) {
    if (!indent)
        return;
    out_.push_back('\n');
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
}

bool JsonTextWriter::fail(const char* why) {
    if (error_.empty())
        error_ = why;
    return false;
}

// Returns false when the text is not valid UTF-8 (nlohmann keeps strings as raw bytes).
bool JsonTextWriter::writeString(std::string_view s) {
    out_.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        // Most text goes out as it is: copied a run at a time, not a byte at a time (a document of
        // 3 MB is nearly all such runs).
        const auto* run = p;
        while (p < end && kPlain[*p])
            ++p;
        out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p == end)
            break;
        unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default: {
                static const char* hex = "0123456789abcdef";
                out_ += "\\u00";
                out_.push_back(hex[c >> 4]);
                out_.push_back(hex[c & 0xF]);
            }
            }
            ++p;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p < len)
            return false;
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        const bool overlong =
            (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out_.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(len));
        p += len;
    }
    out_.push_back('"');
    return true;
}

bool JsonTextWriter::writeValue(const nlohmann::json& v, int depth) {
    using T = nlohmann::json::value_t;
    // What the reader would refuse is never written (and the recursion stays bounded).
    if (depth >= static_cast<int>(kMaxJsonDepth) && (v.is_array() || v.is_object()))
        return fail("value is nested too deep");
    switch (v.type()) {
    case T::null:
        out_ += "null";
        return true;
    case T::boolean:
        out_ += v.get<bool>() ? "true" : "false";
        return true;
    case T::number_integer:
        return writeNumber(v.get<std::int64_t>());
    case T::number_unsigned:
        return writeNumber(v.get<std::uint64_t>());
    case T::number_float: {
        const double d = v.get<double>();
        if (!std::isfinite(d))
            return fail("number is not finite");
        return writeNumber(d);
    }
    case T::string:
        if (!writeString(v.get_ref<const std::string&>()))
            return fail("string is not valid UTF-8");
        return true;
    case T::array: {
        if (v.empty()) {
            out_ += "[]";
            return true;
        }
        const bool indent = indented(depth);
        out_.push_back('[');
        bool first = true;
        for (const auto& e : v) {
            if (!first)
                out_.push_back(',');
            first = false;
            newline(indent, depth + 1);
            if (!writeValue(e, depth + 1))
                return false;
        }
        newline(indent, depth);
        out_.push_back(']');
        return true;
    }
    case T::object: {
        if (v.empty()) {
            out_ += "{}";
            return true;
        }
        // nlohmann::json keeps members in a std::map<std::string>, whose order is byte order.
        const bool indent = indented(depth);
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, member] : v.get_ref<const nlohmann::json::object_t&>()) {
            if (!first)
                out_.push_back(',');
            first = false;
            newline(indent, depth + 1);
            if (!writeString(key))
                return fail("member name is not valid UTF-8");
            out_ += indent ? ": " : ":";
            if (!writeValue(member, depth + 1))
                return false;
        }
        newline(indent, depth);
        out_.push_back('}');
        return true;
    }
    case T::binary:
    case T::discarded:
        return fail("value has no JSON form");
    }
    return fail("value cannot be serialised");
}

template <class N> bool JsonTextWriter::writeNumber(N n) {
    char buf[40];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, n);
    if (ec != std::errc{})
        return fail("number cannot be written");
    if constexpr (std::is_floating_point_v<N>) {
        // to_chars writes exponents the printf way (e+300, e-07); neither sign nor padding is needed.
        std::string_view text(buf, static_cast<std::size_t>(ptr - buf));
        const auto e = text.find('e');
        if (e != std::string_view::npos) {
            out_.append(text.substr(0, e + 1));
            std::size_t i = e + 1;
            if (text[i] == '+')
                ++i;
            else if (text[i] == '-')
                out_.push_back(text[i++]);
            while (i + 1 < text.size() && text[i] == '0')
                ++i;
            out_.append(text.substr(i));
            return true;
        }
    }
    out_.append(buf, ptr);
    return true;
}

void JsonTextWriter::beforeValue() {
    if (named_) {
        named_ = false;
        return;
    }
    if (open_ == 0)
        return;
    if (!empty_)
        out_.push_back(',');
    empty_ = false;
    newline(indented(open_ - 1), open_);
}

void JsonTextWriter::open(char bracket) {
    if (failed())
        return;
    beforeValue();
    if (open_ >= static_cast<int>(kMaxJsonDepth)) {
        fail("value is nested too deep");
        return;
    }
    out_.push_back(bracket);
    ++open_;
    empty_ = true;
}

void JsonTextWriter::close(char bracket) {
    if (failed())
        return;
    --open_;
    // An empty container closes on its own line: "{}", "[]".
    if (!empty_)
        newline(indented(open_), open_);
    out_.push_back(bracket);
    empty_ = false;
}

void JsonTextWriter::openObject() {
    open('{');
}
void JsonTextWriter::closeObject() {
    close('}');
}
void JsonTextWriter::openArray() {
    open('[');
}
void JsonTextWriter::closeArray() {
    close(']');
}

void JsonTextWriter::name(std::string_view name) {
    if (failed())
        return;
    if (!empty_)
        out_.push_back(',');
    empty_ = false;
    const bool indent = indented(open_ - 1);
    newline(indent, open_);
    if (!writeString(name)) {
        fail("member name is not valid UTF-8");
        return;
    }
    out_ += indent ? ": " : ":";
    named_ = true;
}

void JsonTextWriter::string(std::string_view text) {
    if (failed())
        return;
    beforeValue();
    if (!writeString(text))
        fail("string is not valid UTF-8");
}

void JsonTextWriter::boolean(bool value) {
    if (failed())
        return;
    beforeValue();
    out_ += value ? "true" : "false";
}

void JsonTextWriter::value(const nlohmann::json& value) {
    if (failed())
        return;
    beforeValue();
    writeValue(value, open_);
}

std::expected<std::string, std::string> JsonTextWriter::take() && {
    if (failed())
        return std::unexpected(std::move(error_));
    return std::move(out_);
}

namespace {

std::expected<std::string, std::string> write(const nlohmann::json& value, bool pretty) {
    JsonTextWriter w(pretty);
    w.value(value);
    return std::move(w).take();
}

} // namespace

std::expected<std::string, std::string> write_document_json(const nlohmann::json& value) {
    return write(value, true);
}

std::expected<std::string, std::string> write_compact_json(const nlohmann::json& value) {
    return write(value, false);
}

} // namespace calmora
