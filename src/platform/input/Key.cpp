/*
 * Translates between key codes and their text names through one table indexed by the numeric key
 * value. Names are matched without regard to case, and whatever has no match in either direction
 * becomes Unknown.
 */
#include "platform/input/Key.h"

#include "platform/base/TextCompare.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

// Entries must stand in the order of Key's values. A list that is too short still compiles and
// leaves empty names at its end.
constexpr std::array<std::string_view, size_t(Key::RightControl) + 1> kNames = {
    "Unknown",   "Escape",     "Return",  "Space",     "Backspace",   "Tab",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "A",           "B",
    "C",         "D",          "E",       "F",         "G",           "H",
    "I",         "J",          "K",       "L",         "M",           "N",
    "O",         "P",          "Q",       "R",         "S",           "T",
    "U",         "V",          "W",       "X",         "Y",           "Z",
    "Alpha0",    "Alpha1",     "Alpha2",  "Alpha3",    "Alpha4",      "Alpha5",
    "Alpha6",    "Alpha7",     "Alpha8",  "Alpha9",    "F1",          "F2",
    "F3",        "F4",         "F5",      "F6",        "F7",          "F8",
    "F9",        "F10",        "F11",     "F12",       "LeftControl", "RightControl",
};

}  // namespace

std::string_view KeyName(Key key) {
    size_t index = static_cast<size_t>(key);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

Key KeyFromName(std::string_view name) {
    // Starts past "Unknown", which reaches the same result through the fallback below.
    for (size_t i = 1; i < kNames.size(); ++i) {
        if (EqualIgnoringCase(kNames[i], name)) {
            return static_cast<Key>(i);
        }
    }
    return Key::Unknown;
}

}  // namespace platform
