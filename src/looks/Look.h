#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace game {

// One worn item of a look as the looks file keeps it: the item's content key ("Items/Hair/
// hair_01", or "<template>#<id>" for an item below a template's root) and the tint the colour
// picker gave its copy, when it has one.
struct LookItem {
    std::string key;
    std::optional<platform::Color> tint;

    friend bool operator==(const LookItem&, const LookItem&) = default;
};

// What a doll wears, in wearing order (the one put on last is last).
struct Look {
    std::vector<LookItem> items;

    friend bool operator==(const Look&, const Look&) = default;
};

// What the looks file keeps of one doll. Looks are shared and never changed once made, so that
// the snapshot handed to the writer thread is a few pointer copies.
struct DollLooks {
    std::shared_ptr<const Look> last;
    std::vector<std::shared_ptr<const Look>> saved;
};

// Every doll's looks, by the doll template's content key.
struct LookBookData {
    std::map<std::string, std::shared_ptr<const DollLooks>, std::less<>> dolls;
};

}  // namespace game
