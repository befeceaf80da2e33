#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Rect.h"

namespace platform {

// What one overlay shows in one frame, back to front. Rectangles are screen pixels measured
// from the top-left corner, y growing downwards, like the immediate-mode labels.
class OverlayDrawList {
public:
    struct Box {
        Rect rect;
        Color colour;
    };
    using Item = std::variant<Box, GuiLabel>;

    // Blends `colour` over the rectangle.
    void FillRect(const Rect& rect, const Color& colour) { items_.push_back(Box{rect, colour}); }
    void Label(const Rect& rect, std::string_view text, const GUIStyle& style = {}) {
        items_.push_back(GuiLabel{rect, std::string(text), style});
    }
    const std::vector<Item>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<Item> items_;
};

// Something a platform service shows over the whole game (an ad, a system dialog): drawn after
// the immediate-mode labels and before the screen captures, so captures show it as the player
// does. Overlays that take the player's touches while they are up hold Input's pointer capture.
class Overlay {
public:
    virtual ~Overlay() = default;
    // Records this frame's picture; nothing recorded shows nothing.
    virtual void DrawOverlay(OverlayDrawList& draw, int screenWidth, int screenHeight) = 0;
};

// The frame composer's list of overlays, drawn in the order they were added.
class OverlayPass {
public:
    // Keeps an overlay in the pass while it lives; the pass may go first.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&&) = default;
        Registration& operator=(Registration&& other) {
            Reset();
            list_ = std::move(other.list_);
            overlay_ = other.overlay_;
            return *this;
        }
        ~Registration() { Reset(); }
        void Reset();
        bool IsRegistered() const { return !list_.expired(); }

    private:
        friend class OverlayPass;
        std::weak_ptr<std::vector<Overlay*>> list_;
        Overlay* overlay_ = nullptr;
    };

    [[nodiscard]] Registration Add(Overlay& overlay);
    // Every overlay's picture of this frame, in order, one list each.
    template <typename F>
    void Draw(int screenWidth, int screenHeight, F&& drawList) {
        const std::vector<Overlay*> snapshot = *overlays_;  // an overlay may leave while drawing
        shownTexts_.clear();
        for (Overlay* overlay : snapshot) {
            scratch_.Clear();
            overlay->DrawOverlay(scratch_, screenWidth, screenHeight);
            for (const OverlayDrawList::Item& item : scratch_.Items()) {
                if (const auto* label = std::get_if<GuiLabel>(&item)) {
                    shownTexts_.push_back(label->text);
                }
            }
            if (!scratch_.Items().empty()) {
                drawList(scratch_);
            }
        }
    }
    size_t Count() const { return overlays_->size(); }
    // The texts the overlays showed in the last frame drawn, in drawing order.
    const std::vector<std::string>& ShownTexts() const { return shownTexts_; }

private:
    std::shared_ptr<std::vector<Overlay*>> overlays_ = std::make_shared<std::vector<Overlay*>>();
    OverlayDrawList scratch_;
    std::vector<std::string> shownTexts_;
};

}  // namespace platform
