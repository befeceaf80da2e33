#include "platform/backends/freetype/Utf8Decoder.h"

#include <cstdint>

namespace platform {

char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto byteAt = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byteAt(pos++);
    if (lead < 0x80) {
        return lead;
    }
    // The range of the second byte is narrower after some leads: it rules out overlong forms
    // (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    int continuations = 0;
    char32_t value = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return kReplacementCharacter;  // a continuation byte, C0, C1 or F5..FF
    }
    for (int i = 0; i < continuations; ++i) {
        if (pos >= text.size() || byteAt(pos) < low || byteAt(pos) > high) {
            return kReplacementCharacter;  // the byte that breaks the sequence is read again
        }
        value = (value << 6) | (byteAt(pos++) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

}  // namespace platform
