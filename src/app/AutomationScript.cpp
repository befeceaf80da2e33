/*
 * Turns the text of an automation script into checked commands, or into error lines that name the
 * file and line. LoadScriptOfRun reads the file through LoadAutomationScript, and
 * ParseAutomationScript cuts it into lines and hands each one that isn't blank or a comment to
 * ParseLine. There the line is split into words, the first word picks a CommandSpec from the
 * runner's own table or from a service's entry, the argument count is checked, and an
 * ArgumentReader converts the words into the ScriptCommand. Problems travel back as strings, where
 * an empty string means success. A bad line doesn't stop the parse, so one pass reports the bad
 * lines together.
 */
#include "app/AutomationScript.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/services/ServicesScripting.h"

namespace app {
namespace {

// The result is a view into the caller's text, so it is valid only as long as that text. Counting
// '\r' as a space lets files with Windows line ends parse the same way.
std::string_view Trim(std::string_view text) {
    const char* spaces = " \t\r\n";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits a line into words. A word in double quotes may hold spaces and '#' (\" and \\ inside
// stand for " and \); a '#' that begins a word outside quotes starts a comment.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& problem) {
    // `i` is the first character not yet consumed. Each round skips one space, stops at a comment
    // or takes one whole word.
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a word begins, so a#b stays one word and a quoted "#1" keeps its '#'.
        if (line[i] == '#') {
            return true;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Any other backslash is kept as it is, so "a\b" holds three characters, while
                // "a\"b" gives a"b. The bounds test covers a backslash that ends the line.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    c = line[i++];
                }
                word.push_back(c);
            }
            if (!closed) {
                problem = "a quoted word is not closed (a \" is missing)";
                return false;
            }
            // Without this, "ab"cd would silently become two words. A closing quote at the very
            // end of the line is fine.
            if (i < line.size() && !IsSpace(line[i])) {
                problem = "a quoted word must be followed by a space";
                return false;
            }
        } else {
            // A quote inside an unquoted word is an ordinary character: a"b is one word of three
            // characters.
            while (i < line.size() && !IsSpace(line[i])) {
                word.push_back(line[i++]);
            }
        }
        // An empty pair of quotes gives an empty word that still counts as an argument, so readers
        // that need a name must test for it.
        words.push_back(std::move(word));
    }
    return true;
}

// The whole word must be a number: "12px" stops early and is refused. from_chars ignores the
// locale, so the decimal point is always '.', but it accepts "inf" and "nan", hence the isfinite
// test.
std::optional<double> ParseNumber(const std::string& word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "1.5" is refused because parsing stops at the '.', and a value outside the int range comes back
// as an error instead of wrapping.
std::optional<int> ParseWholeNumber(const std::string& word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Declared ahead because CommandSpec's function pointer names this class, while the class itself
// uses CommandSpec's members.
class ArgumentReader;

// One command of the runner's own: its name, its number of arguments and how they are read.
struct CommandSpec {
    std::string_view name;
    ScriptCommandKind kind;
    std::string_view usage;
    // Both limits are inclusive and count the words after the command's name.
    size_t minArguments;
    size_t maxArguments;
    // Null for a command with nothing to read, such as quit. It is called only after the argument
    // count was checked, which is why the readers index `args` without testing its size, except
    // for optional arguments.
    void (*read)(ArgumentReader& read, const std::vector<std::string>& args,
                 ScriptCommand& command);
};

// Reads the arguments of one command into `command`; returns the problem, or "" when fine.
class ArgumentReader {
public:
    // Keeps references only, so the spec and the words must outlive the reader.
    ArgumentReader(const CommandSpec& grammar, const std::vector<std::string>& words)
        : spec_(grammar), words_(words) {}

    std::string Problem() const { return problem_; }

    // A number that fits a float (coordinates are floats).
    float Coordinate(size_t index) { return Number(index, "a number", -kFloatMax, kFloatMax); }
    float NonNegative(size_t index) {
        return Number(index, "a number of 0 or more", 0.0, kFloatMax);
    }
    // The value passes through float in Number, so 0.1 arrives as the float nearest to it.
    double Seconds(size_t index) {
        return Number(index, "a number of seconds, 0 or more", 0.0, kFloatMax);
    }
    // `what` completes the message "... is not ...". The 0 returned on failure can't be mistaken
    // for an accepted value, as those start at 1.
    int Positive(size_t index, const char* what) {
        if (!problem_.empty()) {
            return 0;
        }
        std::optional<int> value = ParseWholeNumber(words_[index]);
        if (!value || *value < 1) {
            Fail(fmt::format("\"{}\" is not {}", words_[index], what));
            return 0;
        }
        return *value;
    }
    // A settings value: a whole number in the int range.
    int SettingValue(size_t index) {
        // Here 0 is also a legal value, so only Problem() tells a failure from a setting of 0.
        if (!problem_.empty()) {
            return 0;
        }
        std::optional<int> value = ParseWholeNumber(words_[index]);
        if (!value) {
            Fail(fmt::format("\"{}\" is not a whole number from {} to {}", words_[index],
                             std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            return 0;
        }
        return *value;
    }
    // Keeps the first problem and ignores later ones, so a line yields one error. For "tap x y"
    // that is: tap: "x" is not a number (usage: tap X Y).
    void Fail(std::string problem) {
        if (problem_.empty()) {
            problem_ = fmt::format("{}: {} (usage: {})", spec_.name, problem, spec_.usage);
        }
    }

private:
    // Held as a double so that the range test happens before narrowing: 1e39 is a finite double
    // but doesn't fit a float.
    static constexpr double kFloatMax = std::numeric_limits<float>::max();

    float Number(size_t index, const char* what, double lowest, double highest) {
        if (!problem_.empty()) {
            return 0.0f;
        }
        std::optional<double> value = ParseNumber(words_[index]);
        if (!value || *value < lowest || *value > highest) {
            Fail(fmt::format("\"{}\" is not {}", words_[index], what));
            return 0.0f;
        }
        return float(*value);
    }

    const CommandSpec& spec_;
    const std::vector<std::string>& words_;
    std::string problem_;
};

// The match is exact, including case. Exists has no word of its own, as it is what a command holds
// when the state is left out.
std::optional<ExpectedObjectState> StateFromName(std::string_view name) {
    if (name == "active") {
        return ExpectedObjectState::Active;
    }
    if (name == "inactive") {
        return ExpectedObjectState::Inactive;
    }
    if (name == "absent") {
        return ExpectedObjectState::Absent;
    }
    return std::nullopt;
}

using Arguments = std::vector<std::string>;

// Each command's arguments into `command`; a problem goes to `read`.
void ReadFrames(ArgumentReader& read, const Arguments&, ScriptCommand& command) {
    command.frames = read.Positive(0, "a whole number of frames above 0");
}

void ReadSeconds(ArgumentReader& read, const Arguments&, ScriptCommand& command) {
    command.seconds = read.Seconds(0);
}

void ReadPoint(ArgumentReader& read, const Arguments&, ScriptCommand& command) {
    // Braces evaluate from left to right, so X is read first and its problem is the one reported
    // when both are bad.
    command.from = {read.Coordinate(0), read.Coordinate(1)};
}

void ReadDrag(ArgumentReader& read, const Arguments&, ScriptCommand& command) {
    command.from = {read.Coordinate(0), read.Coordinate(1)};
    command.to = {read.Coordinate(2), read.Coordinate(3)};
    command.frames = read.Positive(4, "a whole number of frames above 0");
}

void ReadKey(ArgumentReader& read, const Arguments& args, ScriptCommand& command) {
    command.key = platform::KeyFromName(args[0]);
    if (command.key == platform::Key::Unknown) {
        read.Fail(fmt::format("there is no key named \"{}\"", args[0]));
    }
}

void ReadScreenSize(ArgumentReader& read, const Arguments&, ScriptCommand& command) {
    // Parsed as ints, so "1080.5" is refused, then stored as floats, which hold whole numbers
    // exactly up to 16777216.
    command.from = {float(read.Positive(0, "a width in whole pixels above 0")),
                    float(read.Positive(1, "a height in whole pixels above 0"))};
}

void ReadArea(ArgumentReader& read, const Arguments&, ScriptCommand& command) {
    // `to` is a size, not the opposite corner: "safe-area 0 40 1080 1800" gives the corner (0, 40)
    // and the size (1080, 1800).
    command.from = {read.NonNegative(0), read.NonNegative(1)};
    command.to = {read.NonNegative(2), read.NonNegative(3)};
}

// An object or scene name, a file, a log text.
void ReadName(ArgumentReader& read, const Arguments& args, ScriptCommand& command) {
    command.text = args[0];
    if (command.text.empty()) {
        read.Fail("the name is empty");
    }
}

void ReadObjectState(ArgumentReader& read, const Arguments& args, ScriptCommand& command) {
    command.text = args[0];
    // With the name alone, the state stays at its default, Exists.
    if (args.size() > 1) {
        if (auto state = StateFromName(args[1])) {
            command.state = *state;
        } else {
            read.Fail(fmt::format("\"{}\" is not active, inactive or absent", args[1]));
        }
    }
}

// KEY VALUE; with `absentAllowed`, VALUE may be "absent" (no value).
void ReadKeyAndValue(ArgumentReader& read, const Arguments& args, ScriptCommand& command,
                     bool absentAllowed) {
    command.text = args[0];
    if (command.text.empty()) {
        read.Fail("the key is empty");
    } else if (!absentAllowed || args[1] != "absent") {
        // When "absent" is allowed and given, this is skipped and settingValue stays empty. For
        // set-setting the word reaches SettingValue and is refused as not a whole number.
        command.settingValue = read.SettingValue(1);
    }
}

void ReadExpectedSetting(ArgumentReader& read, const Arguments& args, ScriptCommand& command) {
    ReadKeyAndValue(read, args, command, true);
}

void ReadSetting(ArgumentReader& read, const Arguments& args, ScriptCommand& command) {
    ReadKeyAndValue(read, args, command, false);
}

// An object's name and the method its components are sent.
void ReadMessage(ArgumentReader& read, const Arguments& args, ScriptCommand& command) {
    command.text = args[0];
    command.method = args[1];
    if (command.text.empty() || command.method.empty()) {
        read.Fail("the name is empty");
    }
}

void ReadSeed(ArgumentReader& read, const Arguments&, ScriptCommand& command) {
    command.settingValue = read.SettingValue(0);
}

// A service's command: its own table checks the words, kept for when the line runs.
void ReadServiceArguments(ArgumentReader& read, const Arguments& args, ScriptCommand& command) {
    // A service entry without a check accepts any words once their number is right.
    if (command.service->check != nullptr) {
        if (std::string problem = command.service->check(args); !problem.empty()) {
            read.Fail(std::move(problem));
        }
    }
    // Copied because `args` lives only as long as the ParseLine call.
    command.arguments = args;
}

// clang-format off
constexpr CommandSpec kCommands[] = {
    {"wait-frames",   ScriptCommandKind::WaitFrames,   "wait-frames N",                   1, 1, &ReadFrames},
    {"wait-seconds",  ScriptCommandKind::WaitSeconds,  "wait-seconds S",                  1, 1, &ReadSeconds},
    {"press",         ScriptCommandKind::Press,        "press NAME",                      1, 1, &ReadName},
    {"tap",           ScriptCommandKind::Tap,          "tap X Y",                         2, 2, &ReadPoint},
    {"drag",          ScriptCommandKind::Drag,         "drag X1 Y1 X2 Y2 FRAMES",         5, 5, &ReadDrag},
    {"touch-tap",     ScriptCommandKind::TouchTap,     "touch-tap X Y",                   2, 2, &ReadPoint},
    {"touch-drag",    ScriptCommandKind::TouchDrag,    "touch-drag X1 Y1 X2 Y2 FRAMES",   5, 5, &ReadDrag},
    {"touch-down",    ScriptCommandKind::TouchDown,    "touch-down X Y",                  2, 2, &ReadPoint},
    {"touch-up",      ScriptCommandKind::TouchUp,      "touch-up X Y",                    2, 2, &ReadPoint},
    {"key",           ScriptCommandKind::Key,          "key NAME",                        1, 1, &ReadKey},
    {"screen",        ScriptCommandKind::Screen,       "screen WIDTH HEIGHT",             2, 2, &ReadScreenSize},
    {"safe-area",     ScriptCommandKind::SafeArea,     "safe-area X Y WIDTH HEIGHT",      4, 4, &ReadArea},
    {"screenshot",    ScriptCommandKind::Screenshot,   "screenshot FILE",                 1, 1, &ReadName},
    {"dump",          ScriptCommandKind::Dump,         "dump FILE",                       1, 1, &ReadName},
    {"expect-object", ScriptCommandKind::ExpectObject, "expect-object NAME [active|inactive|absent]", 1, 2, &ReadObjectState},
    {"expect-log",    ScriptCommandKind::ExpectLog,    "expect-log TEXT",                 1, 1, &ReadName},
    {"expect-scene",  ScriptCommandKind::ExpectScene,  "expect-scene NAME",               1, 1, &ReadName},
    {"expect-setting", ScriptCommandKind::ExpectSetting, "expect-setting KEY VALUE|absent", 2, 2, &ReadExpectedSetting},
    {"set-setting",   ScriptCommandKind::SetSetting,   "set-setting KEY VALUE",           2, 2, &ReadSetting},
    {"send-message",  ScriptCommandKind::SendMessage,  "send-message NAME METHOD",        2, 2, &ReadMessage},
    {"quit",          ScriptCommandKind::Quit,         "quit",                            0, 0, nullptr},
    {"random-seed",   ScriptCommandKind::RandomSeed,   "random-seed N",                   1, 1, &ReadSeed},
};
// clang-format on

const CommandSpec* FindCommand(std::string_view name) {
    // The runner's own table is searched first, so its commands win over a service command of the
    // same name. The pointer returned refers to the static table and stays valid.
    for (const CommandSpec& grammar : kCommands) {
        if (grammar.name == name) {
            return &grammar;
        }
    }
    return nullptr;
}

// Fills in the command's arguments from `args` (the words after the command's name).
std::string ReadArguments(const CommandSpec& grammar, const Arguments& args,
                          ScriptCommand& command) {
    ArgumentReader read(grammar, args);
    if (grammar.read != nullptr) {
        grammar.read(read, args, command);
    }
    return read.Problem();
}

// Returns the problem, or "" when `command` is complete; after a problem it may be half filled and
// must be dropped. The line must be trimmed, not empty and not a comment, since words[0] is read
// without a test.
std::string ParseLine(std::string_view line, ScriptCommand& command) {
    std::vector<std::string> words;
    std::string problem;
    if (!SplitWords(line, words, problem)) {
        return problem;
    }
    const CommandSpec* grammar = FindCommand(words[0]);
    // Declared outside the branch because `grammar` may point to it until the function returns.
    CommandSpec serviceGrammar{};
    if (grammar == nullptr) {
        command.service = platform::FindServiceScriptCommand(words[0]);
        if (command.service == nullptr) {
            return fmt::format("unknown command \"{}\"", words[0]);
        }
        // Dressing the service's entry as a CommandSpec lets the count check and the reading below
        // serve both kinds of command.
        serviceGrammar = {command.service->name,         ScriptCommandKind::Service,
                          command.service->usage,        command.service->minArguments,
                          command.service->maxArguments, &ReadServiceArguments};
        grammar = &serviceGrammar;
    }
    command.kind = grammar->kind;
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (grammar->kind == ScriptCommandKind::ExpectLog) {
        // The text is the rest of the line exactly, so that log lines with quotes and '#'
        // can be matched as they are written.
        std::string_view rest = Trim(line.substr(words[0].size()));
        // The text replaces the split words as a single argument: expect-log Saved 3 # ok looks
        // for "Saved 3 # ok".
        args.assign(1, std::string(rest));
        // An empty text must count as no argument, so that the check below reports it as missing.
        if (rest.empty()) {
            args.clear();
        }
    }
    // "tap 5" gives "expected 2 arguments, got 1"; three arguments to expect-object, whose limits
    // differ, give "expected at most 2 arguments, got 3".
    if (args.size() < grammar->minArguments || args.size() > grammar->maxArguments) {
        bool tooFew = args.size() < grammar->minArguments;
        size_t wanted = tooFew ? grammar->minArguments : grammar->maxArguments;
        const char* bound = grammar->minArguments == grammar->maxArguments ? ""
                            : tooFew                                       ? "at least "
                                                                           : "at most ";
        return fmt::format("{}: expected {}{} {}, got {} (usage: {})", grammar->name, bound, wanted,
                           wanted == 1 ? "argument" : "arguments", args.size(), grammar->usage);
    }
    return ReadArguments(*grammar, args, command);
}

}  // namespace

std::string AutomationScript::Where(const ScriptCommand& command) const {
    return fmt::format("{}:{}", fileName, command.line);
}

AutomationScript ParseAutomationScript(std::string_view text, std::string fileName) {
    AutomationScript script;
    script.fileName = std::move(fileName);
    int lineNumber = 0;
    size_t start = 0;
    // `start` ends up one past the size after the last line, which ends the loop. Text that ends
    // in a newline gets one more round with an empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that numbers match the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        command.source = std::string(line);
        std::string problem = ParseLine(line, command);
        if (problem.empty()) {
            script.commands.push_back(std::move(command));
        } else {
            script.errors.push_back(fmt::format("{}:{}: {}", script.fileName, lineNumber, problem));
        }
    }
    return script;
}

AutomationScript LoadAutomationScript(const std::filesystem::path& file) {
    std::error_code error;
    std::ifstream in;
    // The overload with an error code doesn't throw, and a missing file or a folder is simply
    // never opened.
    if (std::filesystem::is_regular_file(file, error)) {
        in.open(file, std::ios::binary);
    }
    std::ostringstream text;
    if (in.is_open()) {
        // An empty file leaves `text` empty, which parses to a valid script without commands.
        text << in.rdbuf();
    }
    if (!in.is_open() || in.bad()) {
        AutomationScript script;
        script.fileName = file.string();
        script.errors.push_back(
            fmt::format("{}: cannot read the automation script", script.fileName));
        return script;
    }
    return ParseAutomationScript(text.str(), file.string());
}

bool LoadScriptOfRun(const std::optional<std::filesystem::path>& file,
                     std::optional<AutomationScript>& script) {
    // Having no script is a success, not an error.
    if (!file) {
        return true;
    }
    script = LoadAutomationScript(*file);
    for (const std::string& error : script->errors) {
        platform::Log::Error(error);
    }
    // On false, `script` still holds the commands of the good lines, so callers must go by the
    // result and not by whether `script` is set.
    return script->IsValid();
}

}  // namespace app
