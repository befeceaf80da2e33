/*
 * Checks that looking up a key by name and printing its name undo each other, and that lookup
 * accepts the spellings listed below.
 */
#include "platform/input/Key.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Key, NamesReadBackAsTheSameKey) {
    // Walks the enum by number, so a gap between Escape and RightControl would fail here: its name
    // would read back as Unknown.
    for (int k = int(Key::Escape); k <= int(Key::RightControl); ++k) {
        Key key = static_cast<Key>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
}

TEST(Key, NamesAsScriptsWriteThem) {
    struct Case {
        const char* name;
        Key key;
    };
    const Case cases[] = {
        {"Escape", Key::Escape}, {"escape", Key::Escape},   {"P", Key::P},
        {"p", Key::P},           {"Alpha3", Key::Alpha3},   {"LeftArrow", Key::LeftArrow},
        {"F10", Key::F10},       {"", Key::Unknown},        {"Esc", Key::Unknown},
        {"PP", Key::Unknown},    {"Unknown", Key::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromName(c.name), c.key) << '"' << c.name << '"';
    }
    EXPECT_EQ(KeyName(static_cast<Key>(9999)), "Unknown");
}

}  // namespace
}  // namespace platform
