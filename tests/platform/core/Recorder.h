#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace platform::testing {

enum class Hook { Awake, OnEnable, OnDisable, Start, Update, LateUpdate, OnGUI, OnDestroy };

// A component that writes every hook it receives into a shared journal as "<who>.<hook>", where
// <who> is its label or, without one, its object's name. A test can attach an action to a hook
// to create, destroy or change things at exactly that point of the frame.
class Recorder : public Component {
public:
    static inline std::vector<std::string>* journal = nullptr;

    std::string label;

    // Runs `action` right after `hook` has been journalled, every time the hook is called.
    Recorder& On(Hook hook, std::function<void()> action) {
        actions_[static_cast<size_t>(hook)] = std::move(action);
        return *this;
    }

    // Lets tasks, frame hooks and loaders write into the same journal.
    static void Note(std::string line) {
        if (journal != nullptr) {
            journal->push_back(std::move(line));
        }
    }

    void Awake() override { Run(Hook::Awake, "Awake"); }
    void OnEnable() override { Run(Hook::OnEnable, "OnEnable"); }
    void OnDisable() override { Run(Hook::OnDisable, "OnDisable"); }
    void Start() override { Run(Hook::Start, "Start"); }
    void Update() override { Run(Hook::Update, "Update"); }
    void LateUpdate() override { Run(Hook::LateUpdate, "LateUpdate"); }
    void OnGUI() override { Run(Hook::OnGUI, "OnGUI"); }
    void OnDestroy() override { Run(Hook::OnDestroy, "OnDestroy"); }

    static void Reflect(ClassBuilder<Recorder>& c) { c.Name("Recorder").Base<Component>(); }

private:
    void Run(Hook hook, const char* name) {
        Note((label.empty() ? GetGameObject().GetName() : label) + "." + name);
        // A copy: the action may replace itself.
        if (std::function<void()> action = actions_[static_cast<size_t>(hook)]) {
            action();
        }
    }

    std::array<std::function<void()>, 8> actions_;
};

// Installs a fresh journal for one test.
struct JournalScope {
    std::vector<std::string> lines;
    JournalScope() { Recorder::journal = &lines; }
    ~JournalScope() { Recorder::journal = nullptr; }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

}  // namespace platform::testing
