#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AutomationScript.h"
#include "app/SceneDump.h"
#include "platform/core/ListenerList.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class GameObject;
class ScriptedInputSource;
class World;
}  // namespace platform

namespace app {

// What a script acts on. The input source must be the one the world's Input service polls;
// screenshots go through the world's ScreenCapture service.
struct AutomationTarget {
    platform::World& world;
    platform::ScriptedInputSource& input;
    SceneDumpNames names;  // for dump
};

// Carries out an automation script between the frames of a run:
//
//   AutomationRunner runner(script, target);   // before the scene loads, to see its log
//   while (runner.Advance() == AutomationRunner::Status::Running) world.Step();
//
// Commands that take frames (waits, presses, taps, drags, keys) queue their input for the
// coming frames and return Running until those frames have been stepped; the others act at
// once. A command that fails logs "<file>:<line>: <what went wrong>" and ends the script.
// The first object named `name` in the world's scene, active or not, roots in order, depth
// first; null when there is none.
platform::GameObject* FindInScene(const platform::World& world, const std::string& name);

class AutomationRunner {
public:
    enum class Status { Running, Finished, Failed };

    AutomationRunner(AutomationScript script, AutomationTarget target);
    ~AutomationRunner();
    AutomationRunner(const AutomationRunner&) = delete;
    AutomationRunner& operator=(const AutomationRunner&) = delete;

    // Runs the set-setting lines at the top of the script, so that the first scene reads them.
    // Call once, before the scene loads.
    void ApplySettingsBeforeTheScene();

    // Call before every frame. Running: step one frame and call again.
    Status Advance();

    // The run ended before the script did (the game quit, or a frame limit): logs which line
    // was still to come and makes the script Failed, unless only the command in progress was
    // left.
    void StoppedEarly(const std::string& why);

    Status GetStatus() const { return status_; }

private:
    // A command that takes frames: it is done once `frames` frames have been stepped and game
    // time has reached `untilGameTime`; `finish` then checks what the frames did.
    struct InProgress {
        int frames = 0;
        std::optional<double> untilGameTime;
        std::function<bool()> finish;
    };

    enum class Pointer { Mouse, Finger };

    // What a kind of command does when its line starts; false when it failed.
    struct Starter {
        ScriptCommandKind kind;
        std::function<bool(AutomationRunner&, const ScriptCommand&)> start;
    };
    static const Starter kStarters[];

    // Starts the next command; false when it failed.
    bool Start(const ScriptCommand& command);
    bool WaitSeconds(const ScriptCommand& command);
    bool Press(const ScriptCommand& command);
    bool PressKey(const ScriptCommand& command);
    bool PutFingerDown(const ScriptCommand& command);
    bool LiftFinger(const ScriptCommand& command);
    bool SendMessage(const ScriptCommand& command);
    bool SetScreen(const ScriptCommand& command);
    bool SetSafeArea(const ScriptCommand& command);
    bool Screenshot(const ScriptCommand& command);
    bool Dump(const ScriptCommand& command);
    bool ExpectScene(const ScriptCommand& command);
    bool SetSetting(const ScriptCommand& command);
    bool Quit(const ScriptCommand& command);
    bool SetRandomSeed(const ScriptCommand& command);
    void Tap(const ScriptCommand& command, Pointer pointer);
    void Drag(const ScriptCommand& command, Pointer pointer);
    bool ExpectObject(const ScriptCommand& command);
    bool ExpectLog(const ScriptCommand& command);
    bool ExpectSetting(const ScriptCommand& command);
    // A service's command, from the table beside the service.
    bool RunServiceCommand(const ScriptCommand& command);
    void Wait(int frames, std::function<bool()> finish = {});
    bool Fail(const ScriptCommand& command, const std::string& what);
    void Info(const ScriptCommand& command, const std::string& what);

    AutomationScript script_;
    AutomationTarget target_;
    size_t next_ = 0;
    std::optional<InProgress> inProgress_;
    Status status_ = Status::Running;

    // Every log line of the run but the runner's own, for expect-log.
    std::vector<std::string> logLines_;
    int logSink_ = 0;
    bool writingLog_ = false;

    // The button being pressed and whether it was clicked.
    platform::Ref<platform::Button> pressed_;
    platform::ListenerId pressListener_ = 0;
    bool clicked_ = false;
};

}  // namespace app
