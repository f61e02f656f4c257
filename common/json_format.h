// The document file format: the one way Calmora writes a JSON document to disk.
//
// Two-space indent, one member or element per line, ": " after names, members in ascending byte
// order of their names at every level, no trailing newline, UTF-8 unescaped, integers as integers
// and other numbers in the shortest text that reads back to the same double.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace calmora {

// Fails (with a short reason) for values JSON cannot carry: NaN, infinities, strings that are not UTF-8.
std::expected<std::string, std::string> write_document_json(const nlohmann::json& value);

// Compact form of the same rules, for the small state records.
std::expected<std::string, std::string> write_compact_json(const nlohmann::json& value);

// The same format written piece by piece, for a writer that walks its own records instead of first
// building a nlohmann value of them (the interface writes its document this way). Containers are opened
// and closed in order; in an object each value follows its `name`, and the names must come in ascending
// byte order, as the format has them. What JSON cannot carry fails as in write_document_json: the first
// failure stands, and everything after it is ignored.
class JsonTextWriter {
  public:
    explicit JsonTextWriter(bool pretty = true) : pretty_(pretty) {}

    // Room for a text of about this size, so that a large one is not copied as it grows.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }

    void openObject();
    void closeObject();
    void openArray();
    void closeArray();
    void name(std::string_view name);

    void string(std::string_view text);
    void boolean(bool value);
    // Any value, nested containers included, laid out as if it stood here in a larger value.
    void value(const nlohmann::json& value);

    bool failed() const { return !error_.empty(); }
    // The text, or why it could not be written.
    std::expected<std::string, std::string> take() &&;

  private:
    // Whether the members of a container at `depth` go on lines of their own.
    bool indented(int depth) const;
    void newline(bool indent, int depth);
    // Puts the separator and line break before a value in an array, or nothing after a name.
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    bool fail(const char* why);

    bool writeString(std::string_view s);
    bool writeValue(const nlohmann::json& v, int depth);
    template <class N> bool writeNumber(N n);

    std::string out_;
    std::string error_;
    bool pretty_;
    // Containers open around the next value; the innermost is at depth `open_ - 1`.
    int open_ = 0;
    // Whether the innermost open container has nothing in it yet.
    bool empty_ = false;
    // Whether a name was written and its value is due.
    bool named_ = false;
};

} // namespace calmora
