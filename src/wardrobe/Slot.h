#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace game {

// The body and scene places an item occupies while worn. A slot's value is its index in the
// doll's slot table; NUM_OF is the number of slots, not a slot.
enum class Slot : int32_t {
    Hair = 0,
    BackgroundPicture = 1,
    Brows = 2,
    Dress = 3,
    Eyes = 4,
    InHand = 5,
    Smile = 6,
    Pants = 7,
    Leggings = 8,
    Shoes = 9,
    Shorts = 10,
    Skirts = 11,
    Tshirts = 12,
    Pets = 13,
    Costume2 = 14,
    NUM_OF = 15,
};

inline constexpr size_t kSlotCount = static_cast<size_t>(Slot::NUM_OF);

// The slot table index of `slot`, or nothing for a value that is not a slot (content may hold
// any integer, NUM_OF included).
constexpr std::optional<size_t> SlotIndex(Slot slot) {
    const auto value = static_cast<int32_t>(slot);
    if (value < 0 || value >= static_cast<int32_t>(kSlotCount)) {
        return std::nullopt;
    }
    return static_cast<size_t>(value);
}

}  // namespace game
