// The few operations the record rules and readers ask of a JSON value, so that one set of rules and
// readers serves both a nlohmann value and simdjson's parse of a file (simdjson_view.h).
//
// A view is a small handle, passed by value. What each offers:
//   isObject() isArray() isString() isNumber() isBool()
//   find(name)         the member's view, or nullopt (the last of repeated names, as nlohmann keeps it)
//   members(f)         f(std::string_view name, View value) for each member in name order, while f is true;
//                      false when f stopped it
//   items(f)           the same for the items of an array
//   size()             items of an array
//   string() number() boolean()      a string, any number as a double, a boolean
//   takeString() takeJson()          the string or the whole value as the model keeps it: moved out of a
//                                    value given up, copied otherwise
//   takeString(into)                 the same string put into `into`, reusing its room: no string in
//                                    between for the hundreds of thousands of strings of a large document
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace calmora::domain {

// Whether a member's name is `literal`. The readers try a name against each known one in turn; with the
// length known here, the comparison compiles to a few integer compares instead of a call.
template <std::size_t N> inline bool named(std::string_view name, const char (&literal)[N]) {
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

// A view of a nlohmann value; `J` is `const nlohmann::json` to copy from it or `nlohmann::json` to take
// its strings and unknown members over.
template <class J> class NlohmannView {
  public:
    using Json = nlohmann::json;
    using Object = std::conditional_t<std::is_const_v<J>, const Json::object_t, Json::object_t>;
    using Array = std::conditional_t<std::is_const_v<J>, const Json::array_t, Json::array_t>;
    using String = std::conditional_t<std::is_const_v<J>, const std::string, std::string>;

    explicit NlohmannView(J& j) : j_(&j) {}

    bool isObject() const { return j_->is_object(); }
    bool isArray() const { return j_->is_array(); }
    bool isString() const { return j_->is_string(); }
    bool isNumber() const { return j_->is_number(); }
    bool isBool() const { return j_->is_boolean(); }

    std::optional<NlohmannView> find(std::string_view name) const {
        if (!j_->is_object())
            return std::nullopt;
        auto& object = j_->template get_ref<Object&>();
        auto it = object.find(name);
        if (it == object.end())
            return std::nullopt;
        return NlohmannView(it->second);
    }
    template <class F> bool members(F&& f) const {
        for (auto& [name, value] : j_->template get_ref<Object&>())
            if (!f(std::string_view(name), NlohmannView(value)))
                return false;
        return true;
    }
    template <class F> bool items(F&& f) const {
        for (auto& item : j_->template get_ref<Array&>())
            if (!f(NlohmannView(item)))
                return false;
        return true;
    }
    std::size_t size() const { return j_->size(); }

    std::string_view string() const { return j_->template get_ref<const std::string&>(); }
    double number() const { return j_->template get<double>(); }
    bool boolean() const { return j_->template get<bool>(); }
    // std::move of a const value copies it, so the same line serves both kinds.
    std::string takeString() const { return std::move(j_->template get_ref<String&>()); }
    void takeString(std::string& into) const { into = std::move(j_->template get_ref<String&>()); }
    Json takeJson() const { return std::move(*j_); }

  private:
    J* j_;
};

} // namespace calmora::domain
