#pragma once

#include <string>

namespace game {

// A number as the setup messages print it, in the general decimal format: the shortest digits
// that read back as the same double, without a decimal point for whole values ("0", "-2",
// "0.5"), switching to exponent form ("1E+15", "1E-05") outside 1e-5 <= |d| < 1e15.
// Negative zero prints as "-0", as modern runtimes' general format does, so a message shows
// exactly the value the content holds. Infinities print as "Infinity" and "-Infinity", a
// non-number as "NaN".
std::string FormatGeneralNumber(double d);

// A 32-bit float the same way, to at most seven significant digits ("1.516667", "0.5").
std::string FormatGeneralSingle(float f);

}  // namespace game
