#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ServiceScripting.h"
#include "platform/input/Key.h"

namespace app {

// What an automation script line asks for. The format is described in docs/automation.md.
enum class ScriptCommandKind {
    WaitFrames,     // wait-frames N
    WaitSeconds,    // wait-seconds S
    Press,          // press NAME
    Tap,            // tap X Y              (the mouse)
    Drag,           // drag X1 Y1 X2 Y2 N   (the mouse)
    TouchTap,       // touch-tap X Y        (a finger)
    TouchDrag,      // touch-drag X1 Y1 X2 Y2 N
    TouchDown,      // touch-down X Y       (a finger that stays down)
    TouchUp,        // touch-up X Y
    Key,            // key NAME
    Screen,         // screen W H
    SafeArea,       // safe-area X Y W H
    Screenshot,     // screenshot FILE
    Dump,           // dump FILE
    ExpectObject,   // expect-object NAME [active|inactive|absent]
    ExpectLog,      // expect-log TEXT
    ExpectScene,    // expect-scene NAME
    ExpectSetting,  // expect-setting KEY VALUE|absent
    SetSetting,     // set-setting KEY VALUE
    SendMessage,    // send-message NAME METHOD
    Quit,           // quit
    RandomSeed,     // random-seed N         (the randomise button's dice)
    // A command of a service, from the table beside it (platform/services/ServicesScripting.h):
    // platform, web-answer, clock, gallery-plugin, permission-dialog, wait-captures, ad.
    Service,
};

// What expect-object asks of the object.
enum class ExpectedObjectState {
    Exists,    // in the scene, active or not
    Active,    // active in hierarchy
    Inactive,  // in the scene but not active in hierarchy
    Absent,    // no object of that name in the scene
};

// One command with its arguments, already checked. Only the members its kind uses are set.
struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    int line = 0;        // 1-based line in the script file
    std::string text;    // object or scene name, file, log text
    std::string method;  // send-message
    int frames = 0;      // wait-frames, and the frames a drag takes
    double seconds = 0.0;
    glm::vec2 from{0.0f};  // tap position, drag start, screen size (W, H), safe-area corner
    glm::vec2 to{0.0f};    // drag end, safe-area size
    platform::Key key = platform::Key::Unknown;
    ExpectedObjectState state = ExpectedObjectState::Exists;
    std::optional<int> settingValue;  // expect-setting, set-setting, random-seed; none for "absent"
    // A service's command and its words, checked by the service's table when the script is read.
    const platform::ServiceScriptCommand* service = nullptr;
    platform::ScriptArguments arguments;
    std::string source;  // the line as written, trimmed, for log lines
};

// A parsed script: its commands in order, or the errors of its bad lines.
struct AutomationScript {
    std::string fileName;  // as given, for messages ("<file>:<line>: ...")
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "<file>:<line>: <what is wrong>", one per bad line

    bool IsValid() const { return errors.empty(); }
    // "<file>:<line>"
    std::string Where(const ScriptCommand& command) const;
};

// Parses script text. `fileName` names the script in error lines.
AutomationScript ParseAutomationScript(std::string_view text, std::string fileName);
// Reads and parses a script file; a file that cannot be read is one error.
AutomationScript LoadAutomationScript(const std::filesystem::path& file);
// Reads the script a run was given, if any, and logs each error of a bad one. False when the
// script has errors (the run then ends with 1); `script` stays empty when no file is given.
bool LoadScriptOfRun(const std::optional<std::filesystem::path>& file,
                     std::optional<AutomationScript>& script);

}  // namespace app
