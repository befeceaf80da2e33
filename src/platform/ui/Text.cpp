/*
 * Turns a string into styled runs, parsing tags only if richText is set.
 */
#include "platform/ui/Text.h"

namespace platform {

std::vector<TextRun> Text::Runs() const {
    if (!richText) {
        if (text.empty()) {
            return {};
        }
        return {TextRun{text, color, false}};
    }
    return ParseRichText(text, color);
}

}  // namespace platform
