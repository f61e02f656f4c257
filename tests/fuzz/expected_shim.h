// Fuzz builds only: a small std::expected for clang 14.
//
// libstdc++ 12 offers <expected> only to compilers with C++20 conditionally trivial special
// members, which clang 14 lacks, and libFuzzer needs clang. The fuzz build (cmake/CalmoraFuzz.cmake)
// force-includes this header before anything else when <expected> does not compile; it claims
// libstdc++'s include guard, so the domain compiles unchanged. It covers what Calmora uses; GCC builds never
// see it.
#pragma once

// Defining libstdc++'s include guard turns any later #include <expected> into nothing, so these
// definitions are the only ones; this only holds if this header comes before every header that
// includes <expected>.
#define _GLIBCXX_EXPECTED 1

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace std {

// Carries an error value into an expected; expected's constructors take it by const& or && and
// copy or move out error().
template <class E> class unexpected {
  public:
    // The constraint keeps this forwarding constructor away from types E cannot be built from;
    // explicit, so a bare error never turns into an unexpected on its own.
    template <class G = E>
    requires(is_constructible_v<E, G>) constexpr explicit unexpected(G&& e) : e_(std::forward<G>(e)) {}
    constexpr const E& error() const& { return e_; }
    constexpr E& error() & { return e_; }
    constexpr E&& error() && { return std::move(e_); }

  private:
    E e_;
};
// Deduction guide: unexpected(x) takes E from the argument's decayed type.
template <class E> unexpected(E) -> unexpected<E>;

// Thrown by value() in the error state; it holds no copy of the error, only what().
template <class E> class bad_expected_access : public exception {
  public:
    const char* what() const noexcept override { return "bad expected access"; }
};

// Lets expected's value constructor exclude unexpected<G>, so such arguments reach the error
// constructors.
template <class T> struct __calmora_is_unexpected : false_type {};
template <class E> struct __calmora_is_unexpected<unexpected<E>> : true_type {};

// The value lives in variant alternative 0 and the error in alternative 1; has_value is index() ==
// 0, and every accessor picks its alternative by index.
template <class T, class E> class expected {
  public:
    using value_type = T;
    using error_type = E;

    constexpr expected() requires is_default_constructible_v<T> : v_(in_place_index<0>) {}
    // Copy and move are left to the implicit members by excluding expected itself. Not explicit,
    // so returning a T from a function yields a value state.
    template <class U = T>
    requires(!is_same_v<remove_cvref_t<U>, expected> && !__calmora_is_unexpected<remove_cvref_t<U>>::value &&
             is_constructible_v<T, U>) constexpr expected(U&& v)
        : v_(in_place_index<0>, std::forward<U>(v)) {}
    template <class G> constexpr expected(const unexpected<G>& u) : v_(in_place_index<1>, u.error()) {}
    template <class G> constexpr expected(unexpected<G>&& u) : v_(in_place_index<1>, std::move(u).error()) {}

    constexpr bool has_value() const noexcept { return v_.index() == 0; }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    // Unchecked: dereferencing an error state makes std::get throw std::bad_variant_access, not
    // bad_expected_access.
    constexpr T& operator*() & { return std::get<0>(v_); }
    constexpr const T& operator*() const& { return std::get<0>(v_); }
    constexpr T&& operator*() && { return std::get<0>(std::move(v_)); }
    constexpr T* operator->() { return &std::get<0>(v_); }
    constexpr const T* operator->() const { return &std::get<0>(v_); }
    constexpr T& value() & {
        if (!has_value())
            throw bad_expected_access<E>();
        return std::get<0>(v_);
    }
    constexpr const T& value() const& {
        if (!has_value())
            throw bad_expected_access<E>();
        return std::get<0>(v_);
    }
    // Called on a value state, std::get throws bad_variant_access.
    constexpr E& error() & { return std::get<1>(v_); }
    constexpr const E& error() const& { return std::get<1>(v_); }
    // Returns a copy of the value; the fallback goes through static_cast, so even an explicit
    // conversion to T is accepted.
    template <class U> constexpr T value_or(U&& d) const& {
        return has_value() ? std::get<0>(v_) : static_cast<T>(std::forward<U>(d));
    }

  private:
    variant<T, E> v_;
};

// Keeps only an optional error: an empty optional means success, which is why default construction
// means success.
template <class E> class expected<void, E> {
  public:
    using value_type = void;
    using error_type = E;

    constexpr expected() noexcept = default;
    template <class G> constexpr expected(const unexpected<G>& u) : e_(in_place, u.error()) {}
    template <class G> constexpr expected(unexpected<G>&& u) : e_(in_place, std::move(u).error()) {}

    constexpr bool has_value() const noexcept { return !e_.has_value(); }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    // Does nothing, so that *r still compiles where r may be expected<void, E>.
    constexpr void operator*() const noexcept {}
    constexpr void value() const {
        if (!has_value())
            throw bad_expected_access<E>();
    }
    // Precondition: the object must hold an error, since *e_ on an empty optional is undefined
    // behaviour.
    constexpr E& error() & { return *e_; }
    constexpr const E& error() const& { return *e_; }
    constexpr E&& error() && { return std::move(*e_); }

  private:
    optional<E> e_;
};

} // namespace std
