#pragma once

#include <functional>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/MethodCall.h"
#include "platform/ui/Selectable.h"

namespace platform {

// A button: a click (pressed and released on it without a drag in between) while it is
// interactable runs its listeners: first the method calls set up in content, in order, then
// the listeners added by code.
class Button : public Selectable {
public:
    std::vector<MethodCall> onClick;

    // `listener` runs on every click until removed or until `owner` is destroyed.
    ListenerId AddListener(const Object& owner, std::function<void()> listener) {
        return listeners_.Add(owner, std::move(listener));
    }
    void RemoveListener(ListenerId id) { listeners_.Remove(id); }

    // What a click does; nothing unless the button is interactable and active. Automation
    // scripts press buttons through this.
    void Press();

    static void Reflect(ClassBuilder<Button>& c) {
        c.Name("Button").Base<Selectable>();
        c.Field<&Button::onClick>("onClick");
        c.Method<&Button::Press>("Press");
    }

protected:
    void Clicked(PointerEventData&) override { Press(); }

private:
    ListenerList<> listeners_;
};

}  // namespace platform
