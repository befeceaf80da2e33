/*
 * Pins down the text format of the settings file: the checksum, the layout, the keys that may be
 * stored and the exact shape that is accepted. Serialize turns a set of values into text and Parse
 * turns it back, giving no value and a reason when it refuses. The tests compare the two with each
 * other, with the documented example and with a separate JSON parser, then damage or reshape good
 * documents and expect a refusal. The checksum covers the values in compact form, so tests that
 * change values must compute it anew to reach the checks behind it.
 */
#include "platform/settings/SettingsFile.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace platform::settings_file {
namespace {

using nlohmann::json;

// Values with the awkward cases in them: extremes, escapes, non-ASCII and an empty key.
Values SampleValues() {
    return {{"audio.music", 80},
            {"audio.sound", -3},
            {"max", INT_MAX},
            {"min", INT_MIN},
            {"zero", 0},
            {"", 7},
            {"quote\" back\\slash", 12},
            {"tab\tnewline\n", 4},
            {"kleid.größe", 38}};
}

TEST(SettingsCrc32, MatchesReferenceCheckValues) {
    struct Case {
        std::string_view input;
        std::uint32_t crc;
    };
    // The empty input and the usual check string "123456789" fix the variant of CRC-32; another
    // polynomial, start value or final inversion would give different numbers.
    const Case cases[] = {
        {"", 0x00000000U},
        {"123456789", 0xCBF43926U},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339U},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32(c.input), c.crc) << "input: \"" << c.input << "\"";
    }
}

// The example in docs/settings-file.md is a file exactly as the store writes it.
TEST(SettingsFile, TheDocumentedExampleIsWhatTheStoreWrites) {
    std::ifstream in(std::string(DOCS_DIR) + "/settings-file.md");
    ASSERT_TRUE(in.is_open());
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    const size_t start = page.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = page.find("```", start + 8);
    ASSERT_NE(end, std::string::npos);
    // The opening fence is 8 characters long, three backticks, "json" and the line break, so the
    // example starts at start + 8. The line break before the closing fence stays in it, so the
    // written text must end with one too.
    const std::string example = page.substr(start + 8, end - start - 8);

    std::string reason;
    std::optional<Values> values = Parse(example, &reason);
    ASSERT_TRUE(values.has_value()) << reason;
    // Parsing alone would accept other spacing; writing the values again and comparing the text
    // holds the page to the exact layout.
    EXPECT_EQ(Serialize(*values), example);
}

TEST(SettingsFile, RoundTripsValues) {
    const Values cases[] = {
        {},
        {{"only", 1}},
        SampleValues(),
    };
    for (const Values& values : cases) {
        std::string reason;
        std::optional<Values> parsed = Parse(Serialize(values), &reason);
        ASSERT_TRUE(parsed.has_value()) << reason;
        EXPECT_EQ(*parsed, values);
    }
}

TEST(SettingsFile, IsPlainJsonWithChecksumOverCanonicalValues) {
    const Values values = SampleValues();
    json doc = json::parse(Serialize(values));

    EXPECT_EQ(doc.at("format"), kFormatVersion);
    Values fromFile;
    for (const auto& [key, value] : doc.at("values").items()) {
        fromFile.emplace(key, value.get<int>());
    }
    EXPECT_EQ(fromFile, values);
    // The checksum is taken over the values without any spaces or line breaks and written as eight
    // lower-case hex digits with leading zeros, so 0x1a would be stored as "0000001a".
    EXPECT_EQ(doc.at("checksum"), fmt::format("{:08x}", Crc32(doc.at("values").dump())));
}

TEST(SettingsFile, PutsEachKeyOnItsOwnLineInSortedOrder) {
    const Values values = {{"b.second", 2}, {"a.first", 1}, {"c.third", 3}, {"b.alpha", 4}};
    std::istringstream text(Serialize(values));
    std::vector<std::string> keysInFileOrder;
    std::string line;
    while (std::getline(text, line)) {
        int keysOnLine = 0;
        for (const auto& [key, value] : values) {
            // Searching with the quotes around it keeps a key from matching inside a longer one.
            if (line.find("\"" + key + "\"") != std::string::npos) {
                keysInFileOrder.push_back(key);
                ++keysOnLine;
            }
        }
        EXPECT_LE(keysOnLine, 1) << line;
    }
    // The expected order is the one in which Values itself iterates: a.first, b.alpha, b.second,
    // c.third, although they were listed differently above.
    std::vector<std::string> sortedKeys;
    for (const auto& [key, value] : values) {
        sortedKeys.push_back(key);
    }
    EXPECT_EQ(keysInFileOrder, sortedKeys);
}

// A single flipped bit anywhere must never load as different settings.
TEST(SettingsFile, RejectsEverySingleBitFlip) {
    const std::string good = Serialize(SampleValues());
    std::vector<std::string> accepted;
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = good;
            // Flipping bit 0 turns the digit '1' (0x31) into '0' (0x30), which is still good JSON,
            // so the checksum has to catch it. Flips in the layout are caught by the parser: no
            // single bit turns a space (0x20) or a line break (0x0A) into another character that
            // JSON takes as white space.
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            if (Parse(damaged, nullptr).has_value()) {
                accepted.push_back(fmt::format("byte {} bit {}", i, bit));
            }
        }
    }
    // The message is built only when the check fails, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(accepted.empty()) << "accepted " << accepted.size() << " flips, first "
                                  << accepted.front();
}

TEST(SettingsFile, RejectsEveryTruncationThatCutsIntoTheDocument) {
    const std::string good = Serialize(SampleValues());
    const std::size_t end = good.rfind('}') + 1;  // only the trailing newline may go
    // Runs up to end - 1, where just the closing brace is gone. The text without its final line
    // break, of length end, is left out because it is still a whole document.
    for (std::size_t length = 0; length < end; ++length) {
        EXPECT_FALSE(Parse(good.substr(0, length), nullptr).has_value()) << "length " << length;
    }
}

TEST(SettingsFile, RejectsTextAroundTheDocument) {
    const std::string good = Serialize(SampleValues());
    const std::string cases[] = {
        good + "x",
        good + good,
        "// settings\n" + good,
        "\xEF\xBB\xBF" + good.substr(1),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(Parse(text, nullptr).has_value()) << text;
    }
}

struct SchemaCase {
    const char* name;
    // Gets the whole document, with format, values and checksum, and changes it in place.
    std::function<void(json& doc)> mutate;
    const char* reasonFragment;  // null when the document must be accepted
};

// Found by GoogleTest through the namespace of the type; failures then show the name of the case
// instead of its raw bytes.
void PrintTo(const SchemaCase& c, std::ostream* out) {
    *out << c.name;
}

// The document is rebuilt with a correct checksum after each mutation of the values, so what is
// rejected is the shape of the file, not its checksum.
json BuildDocument(const std::function<void(json& values)>& mutateValues) {
    json values = {{"a", 1}, {"b", -2}, {"outfit.slot", 3}};
    mutateValues(values);
    return {{"format", kFormatVersion},
            {"values", values},
            {"checksum", fmt::format("{:08x}", Crc32(values.dump()))}};
}

// The returned function throws away the document it is given and builds a new one with "a"
// replaced. It keeps its own copy of the value because it runs long after SetValue has returned.
std::function<void(json&)> SetValue(json value) {
    return [value](json& doc) { doc = BuildDocument([&](json& values) { values["a"] = value; }); };
}

class SettingsFileSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(SettingsFileSchema, AcceptsOnlyTheExactShape) {
    json doc = BuildDocument([](json&) {});
    GetParam().mutate(doc);
    std::string reason;
    // Written with an indent of 4 while the checksum was taken over the compact form, so
    // acceptance must not depend on the spacing.
    std::optional<Values> parsed = Parse(doc.dump(4), &reason);
    if (GetParam().reasonFragment == nullptr) {
        ASSERT_TRUE(parsed.has_value()) << reason;
        Values expected;
        for (const auto& [key, value] : doc["values"].items()) {
            expected.emplace(key, value.get<int>());
        }
        EXPECT_EQ(*parsed, expected);
    } else {
        EXPECT_FALSE(parsed.has_value());
        // Looks for a fragment only, so the wording of a reason may change as long as it still
        // names the field or the problem.
        EXPECT_NE(reason.find(GetParam().reasonFragment), std::string::npos) << reason;
    }
}

// The last argument makes each case name part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileSchema,
    ::testing::Values(
        SchemaCase{"Unchanged", [](json&) {}, nullptr},
        SchemaCase{"LargestInt", SetValue(INT_MAX), nullptr},
        SchemaCase{"SmallestInt", SetValue(INT_MIN), nullptr},
        SchemaCase{"NotAnObject", [](json& doc) { doc = json::array({doc}); }, "not a JSON object"},
        SchemaCase{"ExtraField", [](json& doc) { doc["comment"] = "hi"; }, "unexpected field"},
        SchemaCase{"NewerFormat", [](json& doc) { doc["format"] = kFormatVersion + 1; },
                   "unsupported format"},
        SchemaCase{"FormatAsText", [](json& doc) { doc["format"] = "1"; }, "format"},
        SchemaCase{"FormatMissing", [](json& doc) { doc.erase("format"); }, "format"},
        SchemaCase{"ValuesMissing", [](json& doc) { doc.erase("values"); }, "values"},
        SchemaCase{"ValuesAsArray",
                   [](json& doc) {
                       // The checksum no longer fits these values, yet the reason must speak of
                       // "values": the type of the field is reported first.
                       doc["values"] = json::array({1, 2});
                   },
                   "values"},
        SchemaCase{"ChecksumMissing", [](json& doc) { doc.erase("checksum"); }, "checksum"},
        SchemaCase{"ChecksumAsNumber",
                   [](json& doc) {
                       // The same number as before but as a JSON number, "0000001a" becoming 26,
                       // so only its type is at fault.
                       doc["checksum"] =
                           std::stoul(doc["checksum"].get<std::string>(), nullptr, 16);
                   },
                   "checksum"},
        SchemaCase{"ChecksumUppercase",
                   [](json& doc) {
                       std::string text = doc["checksum"];
                       // The lambda takes unsigned char because toupper is undefined for negative
                       // values, which a plain char can hold.
                       std::transform(text.begin(), text.end(), text.begin(),
                                      [](unsigned char c) { return std::toupper(c); });
                       // Without a hex letter in it this case would prove nothing.
                       ASSERT_NE(text, doc["checksum"]);
                       doc["checksum"] = text;
                   },
                   "checksum mismatch"},
        SchemaCase{"FloatValue", SetValue(1.5), "not an int"},
        SchemaCase{"WholeFloatValue", SetValue(1.0), "not an int"},
        SchemaCase{"AboveIntRange", SetValue(static_cast<std::int64_t>(INT_MAX) + 1), "not an int"},
        SchemaCase{"BelowIntRange", SetValue(static_cast<std::int64_t>(INT_MIN) - 1), "not an int"},
        SchemaCase{"BoolValue", SetValue(true), "not an int"},
        SchemaCase{"TextValue", SetValue("1"), "not an int"},
        SchemaCase{"NullValue", SetValue(nullptr), "not an int"}),
    [](const ::testing::TestParamInfo<SchemaCase>& info) { return info.param.name; });

TEST(SettingsFile, StorableKeysAreValidUtf8) {
    struct Case {
        std::string_view key;
        bool storable;
    };
    const Case cases[] = {
        {"audio.music", true},   {"", true},
        {"kleid.größe", true},   {"\xF0\x9F\x91\x97", true},  // dress emoji
        {"\xFF", false},         {"bad\xC3", false},          // cut-off two-byte sequence
        {"\xED\xA0\x80", false},                              // UTF-16 surrogate
        {"\xC0\xAF", false},                                  // overlong '/'
    };
    for (const Case& c : cases) {
        // Reports the length and not the key, whose bytes may not be printable text.
        EXPECT_EQ(IsStorableKey(c.key), c.storable) << "key of " << c.key.size() << " bytes";
    }
}

}  // namespace
}  // namespace platform::settings_file
