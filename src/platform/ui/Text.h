#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

// A text drawn in the object's rectangle.
class Text : public Graphic {
public:
    std::string text;
    int32_t fontSize = 14;  // in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;  // <i> and <color> tags style the text; else they are shown as typed

    // The text as the renderer draws it: styled runs in order.
    std::vector<TextRun> Runs() const;

    static void Reflect(ClassBuilder<Text>& c) {
        c.Name("Text").Base<Graphic>();
        c.Field<&Text::text>("text");
        c.Field<&Text::fontSize>("fontSize");
        c.Field<&Text::alignment>("alignment");
        c.Field<&Text::richText>("richText");
    }
};

}  // namespace platform
