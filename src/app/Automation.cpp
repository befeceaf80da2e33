/*
 * Plays an automation script against a running world, one command at a time. The host calls
 * Advance once per frame; it looks up a starter in kStarters for each command and keeps starting
 * commands until one has called Wait, so commands that don't wait all run within the same call.
 * Commands that press, tap or drag queue their input frames ahead in the scripted input source,
 * then wait for those frames to be played, some with a finish function that checks the outcome. A
 * log sink gathers lines for expect-log for as long as the runner lives. The first failure sets
 * status_ to Failed, and no command starts after it.
 */
#include "app/Automation.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "looks/LookBook.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/ScreenCapture.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace app {
namespace {

using platform::GameObject;

// Game time is a sum of frame durations, so a wait of 0.5 s at 1/60 s a frame may end a hair
// below 0.5 after 30 frames.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

// Searches depth first, a parent before its children and one root's whole tree before the next
// root. Names must match exactly; when several objects share a name, the first one met is
// returned, and null when there is none.
GameObject* FindInScene(const platform::World& world, const std::string& name) {
    auto search = [&](auto& self, GameObject& object) -> GameObject* {
        if (object.GetName() == name) {
            return &object;
        }
        for (GameObject* child : object.Children()) {
            if (GameObject* found = self(self, *child)) {
                return found;
            }
        }
        return nullptr;
    };
    for (GameObject* root : world.RootObjects()) {
        if (GameObject* found = search(search, *root)) {
            return found;
        }
    }
    return nullptr;
}

namespace {

// The g format drops needless zeros: 540.0 is written as 540.
std::string Point(glm::vec2 p) {
    return fmt::format("({:g}, {:g})", p.x, p.y);
}

}  // namespace

AutomationRunner::AutomationRunner(AutomationScript script, AutomationTarget target)
    : script_(std::move(script)), target_(std::move(target)) {
    // The sink captures this, so it must be removed before the runner goes, which the destructor
    // does. Lines logged before this point can't be found by expect-log.
    logSink_ = platform::Log::AddSink([this](platform::LogLevel, std::string_view line) {
        if (!writingLog_) {
            logLines_.emplace_back(line);
        }
    });
    // A script that did not parse fails as a whole: every error is logged, no command runs, and
    // Advance returns Failed from its first call.
    if (!script_.IsValid()) {
        for (const std::string& error : script_.errors) {
            platform::Log::Error(error);
        }
        status_ = Status::Failed;
    }
}

// Both the sink and the click listener hold a pointer to this runner. The button can outlive it
// when a run ends in the middle of a press, so the listener must come off here.
AutomationRunner::~AutomationRunner() {
    platform::Log::RemoveSink(logSink_);
    if (platform::Button* button = pressed_.Get()) {
        button->RemoveListener(pressListener_);
    }
}

// Runs only the unbroken series of set-setting commands at the front, so that their values are
// stored before a scene is loaded. next_ moves past them and Advance does not repeat them. For
// set, set, wait, set it stops with next_ at 2, and the last set runs in its turn.
void AutomationRunner::ApplySettingsBeforeTheScene() {
    while (status_ == Status::Running && next_ < script_.commands.size() &&
           script_.commands[next_].kind == ScriptCommandKind::SetSetting) {
        const ScriptCommand& command = script_.commands[next_++];
        Info(command, command.source);
        if (!Start(command)) {
            status_ = Status::Failed;
        }
    }
}

AutomationRunner::Status AutomationRunner::Advance() {
    while (status_ == Status::Running) {
        if (inProgress_) {
            // A frame is counted off before each return. After Wait(2) the call that started the
            // command leaves 1, the next call leaves 0, and the third goes on to finish and to the
            // next command. Wait(0) holds nothing up.
            if (inProgress_->frames > 0) {
                --inProgress_->frames;
                return status_;
            }
            // The time is looked at only once the frames are used up.
            if (inProgress_->untilGameTime &&
                target_.world.Time().gameTime + kTimeTolerance < *inProgress_->untilGameTime) {
                return status_;
            }
            // The function is moved out and inProgress_ cleared before the call, because finish
            // may call Wait itself, as Screenshot's does. Clearing afterwards would throw away
            // that new wait, and calling it in place would destroy the function while it runs.
            std::function<bool()> finish = std::move(inProgress_->finish);
            inProgress_.reset();
            // A finish that returns false has gone through Fail, so status_ is already Failed.
            if (finish && !finish()) {
                break;
            }
            continue;
        }
        if (next_ >= script_.commands.size()) {
            status_ = Status::Finished;
            break;
        }
        // next_ moves on before Start, which lets Quit overwrite it and lets StoppedEarly name the
        // first command not yet started. The finish functions keep a reference to the command
        // across frames, so script_.commands must not change while the script runs.
        const ScriptCommand& command = script_.commands[next_++];
        Info(command, command.source);
        if (!Start(command)) {
            status_ = Status::Failed;
        }
    }
    return status_;
}

// For a run that ends for a reason outside the script. Commands not yet started make it a failure,
// reported at the first of them. Quit has moved next_ to the end, so the stop it asks for is not
// reported as one.
void AutomationRunner::StoppedEarly(const std::string& why) {
    if (status_ != Status::Running) {
        return;
    }
    if (next_ < script_.commands.size()) {
        Fail(script_.commands[next_], fmt::format("not reached: {}", why));
        return;
    }
    status_ = Status::Finished;
}

// What each kind of command does when its line starts; false when it failed. The commands
// that take frames queue their input and Wait.
const AutomationRunner::Starter AutomationRunner::kStarters[] = {
    {ScriptCommandKind::WaitFrames,
     [](AutomationRunner& r, const ScriptCommand& c) {
         r.Wait(c.frames);
         return true;
     }},
    {ScriptCommandKind::WaitSeconds, &AutomationRunner::WaitSeconds},
    {ScriptCommandKind::Press, &AutomationRunner::Press},
    {ScriptCommandKind::Tap,
     [](AutomationRunner& r, const ScriptCommand& c) {
         r.Tap(c, Pointer::Mouse);
         return true;
     }},
    {ScriptCommandKind::TouchTap,
     [](AutomationRunner& r, const ScriptCommand& c) {
         r.Tap(c, Pointer::Finger);
         return true;
     }},
    {ScriptCommandKind::TouchDown, &AutomationRunner::PutFingerDown},
    {ScriptCommandKind::TouchUp, &AutomationRunner::LiftFinger},
    {ScriptCommandKind::Drag,
     [](AutomationRunner& r, const ScriptCommand& c) {
         r.Drag(c, Pointer::Mouse);
         return true;
     }},
    {ScriptCommandKind::TouchDrag,
     [](AutomationRunner& r, const ScriptCommand& c) {
         r.Drag(c, Pointer::Finger);
         return true;
     }},
    {ScriptCommandKind::Key, &AutomationRunner::PressKey},
    {ScriptCommandKind::Screen, &AutomationRunner::SetScreen},
    {ScriptCommandKind::SafeArea, &AutomationRunner::SetSafeArea},
    {ScriptCommandKind::Screenshot, &AutomationRunner::Screenshot},
    {ScriptCommandKind::Dump, &AutomationRunner::Dump},
    {ScriptCommandKind::ExpectObject, &AutomationRunner::ExpectObject},
    {ScriptCommandKind::ExpectLog, &AutomationRunner::ExpectLog},
    {ScriptCommandKind::SendMessage, &AutomationRunner::SendMessage},
    {ScriptCommandKind::ExpectScene, &AutomationRunner::ExpectScene},
    {ScriptCommandKind::ExpectSetting, &AutomationRunner::ExpectSetting},
    {ScriptCommandKind::SetSetting, &AutomationRunner::SetSetting},
    {ScriptCommandKind::Quit, &AutomationRunner::Quit},
    {ScriptCommandKind::RandomSeed, &AutomationRunner::SetRandomSeed},
    {ScriptCommandKind::Service, &AutomationRunner::RunServiceCommand},
};

// Table entries are lambdas or member functions; std::invoke calls both alike, with the runner as
// first argument. A kind without an entry fails only when its command is reached, so a new kind
// needs a line in kStarters.
bool AutomationRunner::Start(const ScriptCommand& command) {
    for (const Starter& starter : kStarters) {
        if (starter.kind == command.kind) {
            return std::invoke(starter.start, *this, command);
        }
    }
    return Fail(command, "this command has no runner");
}

// Wait must come first: it replaces the whole of inProgress_, and the deadline is then written
// into the new one. Started at game time 2.0 with 0.5 seconds, the command ends at the first
// Advance that sees 2.5, give or take the tolerance.
bool AutomationRunner::WaitSeconds(const ScriptCommand& command) {
    Wait(0);
    inProgress_->untilGameTime = target_.world.Time().gameTime + command.seconds;
    return true;
}

// The finger stays down over the commands that follow, until a touch-up. The touch commands all
// use finger 0, so a touch-tap or touch-drag in between would move the same finger.
bool AutomationRunner::PutFingerDown(const ScriptCommand& command) {
    target_.input.TouchDown(0, command.from);
    target_.input.EndFrame();
    Wait(1);
    return true;
}

// The finger lifts at this command's own point, which need not be where it went down.
bool AutomationRunner::LiftFinger(const ScriptCommand& command) {
    target_.input.TouchUp(0, command.from);
    target_.input.EndFrame();
    Wait(1);
    return true;
}

// Takes no frame, so the next command starts in the same Advance. Unlike Press, it does not ask
// whether the object is active.
bool AutomationRunner::SendMessage(const ScriptCommand& command) {
    platform::GameObject* object = FindInScene(target_.world, command.text);
    if (object == nullptr) {
        return Fail(command,
                    fmt::format("send-message: there is no object named \"{}\"", command.text));
    }
    if (object->SendMessage(command.method) == 0) {
        return Fail(command, fmt::format("send-message: no component of \"{}\" has a "
                                         "method \"{}\"",
                                         command.text, command.method));
    }
    return true;
}

// Down and up go into separate frames, so the game sees the key held for one frame; the wait
// covers both.
bool AutomationRunner::PressKey(const ScriptCommand& command) {
    platform::ScriptedInputSource& input = target_.input;
    input.KeyDown(command.key);
    input.EndFrame();
    input.KeyUp(command.key);
    input.EndFrame();
    Wait(2);
    return true;
}

// The point's x and y carry the width and height, cut to whole pixels. No frame passes before the
// next command, so a script that depends on the new layout has to wait for one.
bool AutomationRunner::SetScreen(const ScriptCommand& command) {
    target_.world.GetScreen().SetSize(int(command.from.x), int(command.from.y));
    return true;
}

// Here from is the area's corner and to its size, not its far corner: (0, 100) with (1080, 1720)
// ends at (1080, 1820) and fits a screen of 1080 x 1920. The test uses the screen's present size,
// so a screen command belongs before this one. An area that ends exactly at the edge is accepted.
bool AutomationRunner::SetSafeArea(const ScriptCommand& command) {
    platform::Screen& screen = target_.world.GetScreen();
    glm::vec2 end = command.from + command.to;
    if (end.x > float(screen.width) || end.y > float(screen.height)) {
        return Fail(command, fmt::format("safe-area: the area does not fit the screen "
                                         "of {} x {} pixels",
                                         screen.width, screen.height));
    }
    screen.safeArea = {command.from.x, command.from.y, command.to.x, command.to.y};
    return true;
}

bool AutomationRunner::Dump(const ScriptCommand& command) {
    std::string problem;
    if (!WriteSceneDump(target_.world, target_.names, command.text, problem)) {
        return Fail(command, "dump: " + problem);
    }
    return true;
}

bool AutomationRunner::ExpectScene(const ScriptCommand& command) {
    const platform::World& world = target_.world;
    if (world.ActiveSceneName() != command.text) {
        return Fail(command, fmt::format("expect-scene: the scene is \"{}\", not \"{}\"",
                                         world.ActiveSceneName(), command.text));
    }
    return true;
}

// Relies on the script's parser to have filled settingValue; only ExpectSetting treats an empty
// one as meaningful.
bool AutomationRunner::SetSetting(const ScriptCommand& command) {
    target_.world.Settings().SetInt(command.text, *command.settingValue);
    return true;
}

bool AutomationRunner::Quit(const ScriptCommand&) {
    target_.world.Quit();
    // Skips whatever follows, so the same Advance reports Finished.
    next_ = script_.commands.size();
    return true;
}

// FIXME: the look book is a service of the game's looks folder, and the services' script tables
// are listed in platform/services, which the game's folders come after; random-seed moves
// beside the look book once the game's folders list their services' tables too.
bool AutomationRunner::SetRandomSeed(const ScriptCommand& command) {
    auto* looks = target_.world.OptionalService<game::LookBook>();
    if (looks == nullptr) {
        return Fail(command, "random-seed: this run has no looks");
    }
    // A negative seed wraps round: -1 becomes the largest 64-bit number. It still gives the same
    // seed on each run.
    looks->SetRandomSeed(static_cast<std::uint64_t>(*command.settingValue));
    return true;
}

// The service's function does its work at once and may ask for more: a problem text fails the
// command, and tapAt asks for a click at that point, after which afterTap, if there is one, checks
// the result.
bool AutomationRunner::RunServiceCommand(const ScriptCommand& command) {
    const platform::ServiceScriptCommand& service = *command.service;
    platform::ServiceCommandOutcome outcome = service.run(target_.world, command.arguments);
    if (!outcome.problem.empty()) {
        return Fail(command, fmt::format("{}: {}", service.name, outcome.problem));
    }
    if (outcome.tapAt) {
        const glm::vec2 at = *outcome.tapAt;
        target_.input.MouseDown(at);
        target_.input.EndFrame();
        target_.input.MouseUp(at);
        target_.input.EndFrame();
        // outcome is gone by the time this runs, so afterTap is copied into the function. The two
        // frames are the button going down and coming up.
        Wait(2, [this, &command, afterTap = outcome.afterTap] {
            const std::string problem = afterTap != nullptr ? afterTap(target_.world) : "";
            if (!problem.empty()) {
                return Fail(command, fmt::format("{}: {}", command.service->name, problem));
            }
            return true;
        });
    }
    return true;
}

// Does not call the button directly: it only finds out where the button is and queues a mouse
// click there. The checks run from the object towards the screen, so that each obstacle has its
// own message, and no input is queued until all have passed.
bool AutomationRunner::Press(const ScriptCommand& command) {
    const std::string& name = command.text;
    GameObject* object = FindInScene(target_.world, name);
    if (object == nullptr) {
        return Fail(command, fmt::format("press: there is no object named \"{}\"", name));
    }
    if (!object->IsActiveInHierarchy()) {
        return Fail(command, fmt::format("press: \"{}\" is inactive", name));
    }
    auto* button = object->GetComponent<platform::Button>();
    if (button == nullptr) {
        return Fail(command, fmt::format("press: \"{}\" has no Button", name));
    }
    if (!button->IsInteractable()) {
        return Fail(command, fmt::format("press: the button \"{}\" is not interactable", name));
    }
    auto* rect = object->GetComponent<platform::RectTransform>();
    if (rect == nullptr) {
        return Fail(command, fmt::format("press: \"{}\" has no RectTransform, so it has no "
                                         "place on the screen",
                                         name));
    }
    // A real press: at the centre of the button's rectangle, through the event system's hit
    // test, so that whatever lies on top of the button gets it.
    glm::vec2 centre = rect->GetScreenRect().Center();
    const platform::Screen& screen = target_.world.GetScreen();
    if (centre.x < 0 || centre.y < 0 || centre.x > float(screen.width) ||
        centre.y > float(screen.height)) {
        return Fail(command, fmt::format("press: the centre of \"{}\", {}, is off the screen "
                                         "of {} x {} pixels",
                                         name, Point(centre), screen.width, screen.height));
    }
    // The hit test is made here, before the click, to tell a covered button from one that did not
    // respond.
    platform::EventSystem* events = platform::EventSystem::Current(target_.world);
    if (events == nullptr) {
        return Fail(command, "press: there is no enabled EventSystem to deliver the press");
    }
    std::vector<platform::RaycastResult> hits = events->RaycastAll(centre);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (top == nullptr) {
        return Fail(command, fmt::format("press: nothing at the centre of \"{}\", {}, takes "
                                         "presses (a graphic that is a raycast target?)",
                                         name, Point(centre)));
    }
    // A hit on a descendant, such as a label on the button, counts as the button itself. A covered
    // button is not a failure: it is logged, the click still goes out, and the finish function
    // then demands no click.
    bool covered = top != object && !top->IsChildOf(*object);
    if (covered) {
        Info(command, fmt::format("\"{}\" is covered at {} by \"{}\", which gets the press", name,
                                  Point(centre), top->GetName()));
    }
    // pressed_ is a reference that can turn null, since the click may lead to the button's
    // destruction. clicked_ lives in the runner, so the answer survives the button.
    pressed_ = platform::Ref<platform::Button>(button);
    clicked_ = false;
    pressListener_ = button->AddListener(*button, [this] { clicked_ = true; });

    target_.input.MouseDown(centre);
    target_.input.EndFrame();
    target_.input.MouseUp(centre);
    target_.input.EndFrame();
    Wait(2, [this, &command, covered] {
        // The listener comes off on success and failure alike; otherwise pressing the same button
        // again would stack listeners.
        if (platform::Button* pressed = pressed_.Get()) {
            pressed->RemoveListener(pressListener_);
        }
        pressed_ = nullptr;
        if (!covered && !clicked_) {
            return Fail(command,
                        fmt::format("press: the button \"{}\" was not clicked", command.text));
        }
        return true;
    });
    return true;
}

bool AutomationRunner::Screenshot(const ScriptCommand& command) {
    auto* capture = target_.world.OptionalService<platform::ScreenCapture>();
    if (capture == nullptr) {
        return Fail(command, "screenshot: this run has no screen capture");
    }
    // The picture is the next frame's, written by the capture's own thread and reported through
    // the main-thread queue, which the frame after it drains. Waiting for the file after the
    // first frame keeps the command at two frames whatever the disk's speed.
    auto result = std::make_shared<std::optional<platform::ScreenCapture::Result>>();
    // The absolute path gives even a bare "shot.png" a parent folder to create. Errors are ignored
    // here because a file that can't be written shows up in the capture's result.
    std::error_code ignored;
    std::filesystem::path file = std::filesystem::absolute(command.text, ignored);
    std::filesystem::create_directories(file.parent_path(), ignored);
    capture->Capture(file.string(), 1,
                     [result](const platform::ScreenCapture::Result& r) { *result = r; });
    Wait(1, [this, &command, result] {
        // The service is looked up again and not kept from the first frame, since a frame of the
        // game has run in between.
        if (auto* capture = target_.world.OptionalService<platform::ScreenCapture>()) {
            capture->WaitForFiles();
        }
        // This second wait holds only because Advance cleared the first one before calling this
        // function. The true returned below means no more than "go on waiting"; the verdict is the
        // inner function's.
        Wait(1, [this, &command, result] {
            if (!result->has_value()) {
                return Fail(command, "screenshot: no frame was drawn, so nothing was captured");
            }
            if (!(*result)->ok) {
                return Fail(command, "screenshot: " + (*result)->error);
            }
            return true;
        });
        return true;
    });
    return true;
}

// Down and up fall into two frames, the last EndFrame closing the second for either pointer. No
// object is looked up, so whatever lies at the point gets the tap.
void AutomationRunner::Tap(const ScriptCommand& command, Pointer pointer) {
    platform::ScriptedInputSource& input = target_.input;
    if (pointer == Pointer::Finger) {
        input.TouchDown(0, command.from);
        input.EndFrame();
        input.TouchUp(0, command.from);
    } else {
        input.MouseDown(command.from);
        input.EndFrame();
        input.MouseUp(command.from);
    }
    input.EndFrame();
    Wait(2);
}

void AutomationRunner::Drag(const ScriptCommand& command, Pointer pointer) {
    platform::ScriptedInputSource& input = target_.input;
    const bool finger = pointer == Pointer::Finger;
    if (finger) {
        input.TouchDown(0, command.from);
    } else {
        input.MouseDown(command.from);
    }
    input.EndFrame();
    // Counting from 1 makes the last move land exactly on the end point: 4 frames from x = 0 to x
    // = 100 move to 25, 50, 75 and 100. With 0 frames the loop, and so the division, is skipped.
    for (int i = 1; i <= command.frames; ++i) {
        glm::vec2 at = command.from + (command.to - command.from) * (float(i) / command.frames);
        if (finger) {
            input.TouchMove(0, at);
        } else {
            input.MouseMove(at);
        }
        input.EndFrame();
    }
    if (finger) {
        input.TouchUp(0, command.to);
    } else {
        input.MouseUp(command.to);
    }
    input.EndFrame();
    // One frame down, command.frames of moves and one up: the 4-frame drag takes 6.
    Wait(command.frames + 2);
}

// Absent is the one state that a missing object satisfies; Exists accepts an active or an inactive
// object. With duplicate names only the first match of FindInScene is judged.
bool AutomationRunner::ExpectObject(const ScriptCommand& command) {
    const std::string& name = command.text;
    GameObject* object = FindInScene(target_.world, name);
    switch (command.state) {
        case ExpectedObjectState::Absent:
            if (object != nullptr) {
                return Fail(command, fmt::format("expect-object: \"{}\" is in the scene", name));
            }
            return true;
        case ExpectedObjectState::Exists:
        case ExpectedObjectState::Active:
        case ExpectedObjectState::Inactive:
            break;
    }
    if (object == nullptr) {
        return Fail(command, fmt::format("expect-object: there is no object named \"{}\"", name));
    }
    bool active = object->IsActiveInHierarchy();
    if (command.state == ExpectedObjectState::Active && !active) {
        return Fail(command, fmt::format("expect-object: \"{}\" is inactive", name));
    }
    if (command.state == ExpectedObjectState::Inactive && active) {
        return Fail(command, fmt::format("expect-object: \"{}\" is active", name));
    }
    return true;
}

// Searches all lines gathered since the runner was made, not just those since the last command, so
// an early line can satisfy a late expect-log. The text may stand anywhere in the line, and case
// counts.
bool AutomationRunner::ExpectLog(const ScriptCommand& command) {
    for (const std::string& line : logLines_) {
        if (line.find(command.text) != std::string::npos) {
            return true;
        }
    }
    return Fail(command,
                fmt::format("expect-log: no log line so far contains \"{}\"", command.text));
}

// A command without a value expects the key to be unset. HasKey is asked first because GetInt with
// its fallback of 0 could not tell an unset key from a stored 0.
bool AutomationRunner::ExpectSetting(const ScriptCommand& command) {
    const platform::SettingsStore& settings = target_.world.Settings();
    const std::string& key = command.text;
    if (!settings.HasKey(key)) {
        if (!command.settingValue) {
            return true;
        }
        return Fail(command, fmt::format("expect-setting: \"{}\" is not set", key));
    }
    const int value = settings.GetInt(key, 0);
    if (!command.settingValue) {
        return Fail(command, fmt::format("expect-setting: \"{}\" is set, to {}", key, value));
    }
    if (value != *command.settingValue) {
        return Fail(command, fmt::format("expect-setting: \"{}\" is {}, not {}", key, value,
                                         *command.settingValue));
    }
    return true;
}

// Replaces any wait already there, so a command gets one wait at a time and chains a second from
// its finish function. An empty finish means nothing is checked at the end.
void AutomationRunner::Wait(int frames, std::function<bool()> finish) {
    inProgress_ = InProgress{frames, std::nullopt, std::move(finish)};
}

// Returns false in every case, so that a starter or finish function can log, set the status and
// report failure in one return statement.
bool AutomationRunner::Fail(const ScriptCommand& command, const std::string& what) {
    writingLog_ = true;
    platform::Log::ErrorF("{}: {}", script_.Where(command), what);
    writingLog_ = false;
    status_ = Status::Failed;
    return false;
}

void AutomationRunner::Info(const ScriptCommand& command, const std::string& what) {
    // Keeps the runner's own lines out of logLines_. Each command is echoed with its source, so an
    // expect-log line would otherwise find its own text in the echo and pass every time.
    writingLog_ = true;
    platform::Log::InfoF("{}: {}", script_.Where(command), what);
    writingLog_ = false;
}

}  // namespace app
