#include "framework/GeneralNumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace game {

namespace {

// Fixed notation is used while the decimal exponent is in [kSmallestFixedExponent,
// kLargestFixedExponent]; the general format's precision of 15 digits sets the upper end.
constexpr int kSmallestFixedExponent = -5 + 1;
constexpr int kLargestFixedExponent = 15 - 1;

}  // namespace

std::string FormatGeneralNumber(double d) {
    if (std::isnan(d)) {
        return "NaN";
    }
    if (std::isinf(d)) {
        return d < 0 ? "-Infinity" : "Infinity";
    }
    std::string out = std::signbit(d) ? "-" : "";
    if (d == 0) {
        return out + "0";
    }

    // Shortest round-trip digits, as "D.DDDDe+XX".
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(d), std::chars_format::scientific);
    std::string_view text(buffer, result.ptr - buffer);
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    if (exponent < kSmallestFixedExponent || exponent > kLargestFixedExponent) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = std::abs(exponent);
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
        return out;
    }
    size_t wholeDigits = size_t(exponent) + 1;
    if (digits.size() <= wholeDigits) {
        out += digits;
        out.append(wholeDigits - digits.size(), '0');
        return out;
    }
    out += digits.substr(0, wholeDigits);
    out += '.';
    out += digits.substr(wholeDigits);
    return out;
}

std::string FormatGeneralSingle(float f) {
    if (!std::isfinite(f) || f == 0.0f) {
        return FormatGeneralNumber(f);
    }
    // Seven significant digits, read back as the double those digits stand for, so that 1.5f
    // prints "1.5" and 0.1f prints "0.1" rather than the float's exact binary value.
    char buffer[32];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, double(f), std::chars_format::scientific, 6);
    double rounded = 0.0;
    std::from_chars(buffer, result.ptr, rounded);
    return FormatGeneralNumber(rounded);
}

}  // namespace game
