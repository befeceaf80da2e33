#pragma once

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace platform::testing {

// A component that writes every hook it receives into a shared journal as "<object>.<hook>".
class Recorder : public Component {
public:
    static inline std::vector<std::string>* journal = nullptr;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDestroy() override { Note("OnDestroy"); }

    static void Reflect(ClassBuilder<Recorder>& c) { c.Name("Recorder").Base<Component>(); }

private:
    void Note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(GetGameObject().GetName() + "." + hook);
        }
    }
};

// Installs a fresh journal for one test.
struct JournalScope {
    std::vector<std::string> lines;
    JournalScope() { Recorder::journal = &lines; }
    ~JournalScope() { Recorder::journal = nullptr; }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

}  // namespace platform::testing
