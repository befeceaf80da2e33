/*
 * Checks the rules for content keys as plain string tests: an accepted key yields an empty problem
 * text, a refused one a text naming the reason. No file or folder needs to exist.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/ContentKey.h"

using namespace platform;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

TEST(ContentKey, AcceptsPathsInsideTheFolder) {
    // Dots inside a longer name are harmless, so "..a/b.." passes.
    for (const char* key :
         {"a", "Sprites/Hair/hair_01", "Icons/hat 1", "a/Resources/b", "x.y", "..a/b.."}) {
        EXPECT_THAT(ProblemWithContentKey(key), IsEmpty()) << key;
    }
}

TEST(ContentKey, RefusesKeysThatCouldLeaveIt) {
    struct Case {
        std::string key;
        std::string problem;
    };
    // "a/.." is refused although it would resolve to the folder itself. The NUL key needs its
    // explicit length of 3, or the string would end after "a".
    const Case cases[] = {
        {"", "empty"},           {"/etc/passwd", "absolute"},     {"..", "steps out"},
        {"../x", "steps out"},   {"a/../../x", "steps out"},      {"a/..", "steps out"},
        {"a\\..\\x", "'\\'"},    {"a//b", "empty folder name"},   {"a/", "empty folder name"},
        {"./a", "\".\" folder"}, {std::string("a\0b", 3), "NUL"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(ProblemWithContentKey(c.key), HasSubstr(c.problem)) << c.key;
    }
}

TEST(ContentKey, TheLastSegmentIsTheName) {
    EXPECT_EQ(LastKeySegment("Sprites/Hair/hair_01"), "hair_01");
    EXPECT_EQ(LastKeySegment("face"), "face");
}

}  // namespace
