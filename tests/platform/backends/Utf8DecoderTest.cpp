/*
 * Feeds byte strings to NextCodePoint until they are used up and compares the code points with the
 * expected ones. Decode drives the loop and checks after each call that the position has moved on
 * and is still inside the text. The table pairs well-formed sequences with malformed ones, where
 * the number of replacements shows how many parts the decoder saw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/freetype/Utf8Decoder.h"

using namespace platform;

namespace {

constexpr char32_t R = kReplacementCharacter;

struct DecodeCase {
    const char* name;
    // A string with its own length, so that a case can hold a zero byte; NulIsACharacter passes
    // the length 3 for that reason.
    std::string bytes;
    std::vector<char32_t> expected;
};

// Decodes `bytes` from a buffer of exactly their size, so that the sanitizer catches a read
// past the end.
std::vector<char32_t> Decode(const std::string& bytes) {
    std::unique_ptr<char[]> exact(new char[bytes.size()]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    const std::string_view text(exact.get(), bytes.size());
    std::vector<char32_t> out;
    for (size_t pos = 0; pos < text.size();) {
        const size_t before = pos;
        // The call moves pos past what it has read. For E2 82 followed by z, the first call
        // returns the replacement and sets pos to 2, and the second returns z and sets it to 3.
        out.push_back(NextCodePoint(text, pos));
        EXPECT_GT(pos, before) << "no progress";
        EXPECT_LE(pos, text.size()) << "past the end";
    }
    return out;
}

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesTheCodePointsOrOneReplacementPerMalformedPart) {
    EXPECT_THAT(Decode(GetParam().bytes), ::testing::ElementsAreArray(GetParam().expected));
}

// A sequence that is merely cut short gives one replacement, as E2 82 does. In E0 80 AF the 80
// cannot follow E0, so the lead ends there and each remaining byte is a part of its own: three
// replacements. When adding cases, do not put a hex digit right after an escape, which would
// swallow it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    ::testing::Values(DecodeCase{"Ascii", "Ab 1", {U'A', U'b', U' ', U'1'}},
                      DecodeCase{"TwoBytes", "\xC3\xA9t\xC3\xA9", {U'\u00E9', U't', U'\u00E9'}},
                      DecodeCase{"ThreeBytes", "\xE2\x82\xAC", {U'\u20AC'}},
                      DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
                      DecodeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", {U'\U0010FFFF'}},
                      DecodeCase{"NulIsACharacter", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
                      DecodeCase{"StrayContinuation", "a\x80z", {U'a', R, U'z'}},
                      DecodeCase{"CutShortByTheEnd", "a\xE2\x82", {U'a', R}},
                      DecodeCase{"CutShortByAnotherByte", "\xE2\x82z", {R, U'z'}},
                      DecodeCase{"CutShortByANewLead", "\xF0\x9F\xC3\xA9", {R, U'\u00E9'}},
                      DecodeCase{"LeadAtTheEnd", "ab\xF0", {U'a', U'b', R}},
                      DecodeCase{"OverlongTwoBytes", "\xC0\xAF", {R, R}},
                      DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
                      DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                      DecodeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", {R, R, R, R}},
                      DecodeCase{"BytesThatNeverLead", "\xF5\xFE\xFF", {R, R, R}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
