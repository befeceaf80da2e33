// What the web build's standard library (libc++ 14) lacks of C++20 and the game uses; the web
// build includes this before every source file (cmake/Web.cmake).
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
#endif

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}

namespace web_compat {
// from_chars of a floating-point number in the general format: what strtod reads, less what
// from_chars refuses (leading spaces, a plus sign, hexadecimal).
template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r') ||
        hex) {
        return {first, errc::invalid_argument};
    }
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double parsed = strtold(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = T(parsed);
    return {stop, errc()};
}

// to_chars of a double in scientific notation: with `precision` digits after the point, or the
// fewest digits that read back as the same double.
inline to_chars_result ToChars(char* first, char* last, double value, int precision) {
    char buffer[64];
    int n = 0;
    if (precision >= 0) {
        n = snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    } else {
        for (int p = 0; p <= 17; ++p) {
            n = snprintf(buffer, sizeof buffer, "%.*e", p, value);
            if (strtod(buffer, nullptr) == value) {
                break;
            }
        }
    }
    if (n < 0 || n > last - first) {
        return {last, errc::value_too_large};
    }
    memcpy(first, buffer, size_t(n));
    return {first + n, errc()};
}
}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_compat::FromChars(first, last, value);
}

// Only the scientific notation: the one the game writes numbers with.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format != chars_format::scientific) {
        return {last, errc::invalid_argument};
    }
    return web_compat::ToChars(first, last, value, -1);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    if (format != chars_format::scientific) {
        return {last, errc::invalid_argument};
    }
    return web_compat::ToChars(first, last, value, precision);
}

}  // namespace std
