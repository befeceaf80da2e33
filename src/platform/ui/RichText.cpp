/*
 * Splits marked-up text into runs that each have one colour and are italic or not. ParseRichText
 * scans the text once, keeping a stack of open colours and a count of open italics. A tag it
 * accepts first flushes the gathered characters in the style that held until then, and only
 * afterwards changes that state. Anything else, unknown tags included, stays in the output as
 * ordinary characters.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Names match exactly, in lower case only. The size must follow the number of entries: too small
// does not compile, and too large leaves an empty name that an empty value would match.
constexpr std::array<std::pair<std::string_view, Color>, 22> kNamedColors = {{
    {"aqua", Rgb(0x00, 0xff, 0xff)},    {"black", Rgb(0x00, 0x00, 0x00)},
    {"blue", Rgb(0x00, 0x00, 0xff)},    {"brown", Rgb(0xa5, 0x2a, 0x2a)},
    {"cyan", Rgb(0x00, 0xff, 0xff)},    {"darkblue", Rgb(0x00, 0x00, 0xa0)},
    {"fuchsia", Rgb(0xff, 0x00, 0xff)}, {"green", Rgb(0x00, 0x80, 0x00)},
    {"grey", Rgb(0x80, 0x80, 0x80)},    {"lightblue", Rgb(0xad, 0xd8, 0xe6)},
    {"lime", Rgb(0x00, 0xff, 0x00)},    {"magenta", Rgb(0xff, 0x00, 0xff)},
    {"maroon", Rgb(0x80, 0x00, 0x00)},  {"navy", Rgb(0x00, 0x00, 0x80)},
    {"olive", Rgb(0x80, 0x80, 0x00)},   {"orange", Rgb(0xff, 0xa5, 0x00)},
    {"purple", Rgb(0x80, 0x00, 0x80)},  {"red", Rgb(0xff, 0x00, 0x00)},
    {"silver", Rgb(0xc0, 0xc0, 0xc0)},  {"teal", Rgb(0x00, 0x80, 0x80)},
    {"white", Rgb(0xff, 0xff, 0xff)},   {"yellow", Rgb(0xff, 0xff, 0x00)},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Writes `out` only once every digit has proved valid. For example, "ff000080" gives red 1, green
// 0, blue 0 and alpha 128 / 255, about 0.5.
bool ParseHexColor(std::string_view digits, Color& out) {
    if (digits.size() != 6 && digits.size() != 8) {
        return false;
    }
    // Alpha starts at 1, so a six-digit colour is opaque.
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    // The length is 6 or 8 here, so digits[i + 1] always exists.
    for (size_t i = 0; i < digits.size(); i += 2) {
        int high = HexDigit(digits[i]);
        int low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[i / 2] = float(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string_view Unquoted(std::string_view value) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

struct Style {
    Color color;
    bool italic;
};

// Gathers characters without a style until Flush supplies one. It refers to the caller's vector,
// which must outlive it.
class RunBuilder {
public:
    explicit RunBuilder(std::vector<TextRun>& runs) : runs_(runs) {}
    void Append(char c) { pending_.push_back(c); }
    // Ends the text written so far in `style`, merging it into the previous run if they match.
    void Flush(const Style& style) {
        // Tags with nothing between them produce no empty run, so "a<i></i>b" ends up as the
        // single run "ab".
        if (pending_.empty()) {
            return;
        }
        if (!runs_.empty() && runs_.back().color == style.color &&
            runs_.back().italic == style.italic) {
            runs_.back().text += pending_;
        } else {
            runs_.push_back({pending_, style.color, style.italic});
        }
        pending_.clear();
    }

private:
    std::vector<TextRun>& runs_;
    std::string pending_;
};

}  // namespace

bool ParseRichTextColor(std::string_view value, Color& out) {
    value = Unquoted(value);
    // A value starting with '#' is judged as hex alone and never falls back to the names. On
    // failure `out` keeps its value.
    if (!value.empty() && value.front() == '#') {
        return ParseHexColor(value.substr(1), out);
    }
    for (const auto& [name, color] : kNamedColors) {
        if (name == value) {
            out = color;
            return true;
        }
    }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    RunBuilder builder(runs);
    std::vector<Color> colors;
    int italicDepth = 0;
    // Reads the state at the moment of the call, so each Flush below has to come before the change
    // to italicDepth or colors.
    auto current = [&] {
        return Style{colors.empty() ? baseColor : colors.back(), italicDepth > 0};
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                constexpr std::string_view kColorPrefix = "color=";
                Color color;
                bool handled = true;
                // Italics and colours are tracked apart, so their tags may overlap without
                // nesting. A closing tag with nothing open fails its test and is shown as text.
                if (tag == "i") {
                    builder.Flush(current());
                    ++italicDepth;
                } else if (tag == "/i" && italicDepth > 0) {
                    builder.Flush(current());
                    --italicDepth;
                } else if (tag.starts_with(kColorPrefix) &&
                           ParseRichTextColor(tag.substr(kColorPrefix.size()), color)) {
                    builder.Flush(current());
                    colors.push_back(color);
                } else if (tag == "/color" && !colors.empty()) {
                    builder.Flush(current());
                    colors.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is taken, not the whole rejected tag. In "a < b <i>c" the first '<'
        // pairs with the only '>', is rejected and kept, and the scan still reaches the real
        // "<i>".
        builder.Append(text[i]);
        ++i;
    }
    // Text after the last tag is still pending here; a tag left open applies up to the end.
    builder.Flush(current());
    return runs;
}

}  // namespace platform
