/*
 * Yields the text's runs: none when plain and empty, one unparsed run when plain, otherwise
 * whatever ParseRichText returns.
 */
#include "platform/ui/Text.h"

namespace platform {

std::vector<TextRun> Text::Runs() const {
    if (!richText) {
        if (text.empty()) {
            return {};
        }
        return {TextRun{text, DrawnColor(), false}};
    }
    return ParseRichText(text, DrawnColor());
}

}  // namespace platform
