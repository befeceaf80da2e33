#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class World;

// The words of a script line after its command's name.
using ScriptArguments = std::vector<std::string>;

// What a service's script command did when its line ran.
struct ServiceCommandOutcome {
    std::string problem;  // empty when the line did what it says
    // A tap (a press and release of the pointer) the automation runner plays at these screen
    // pixels over two frames; afterTap then says whether the tap did what the line wants
    // (empty when it did).
    std::optional<glm::vec2> tapAt = std::nullopt;
    std::string (*afterTap)(World& world) = nullptr;
};

// One script command of a service (docs/automation.md). The automation runner finds it by
// name; it checks the arguments when it reads the script, so a bad line is reported before the
// run, and runs the line on the world's service when its turn comes.
struct ServiceScriptCommand {
    std::string_view name;
    std::string_view usage;
    size_t minArguments = 0;
    size_t maxArguments = 0;
    // What is wrong with the arguments, or empty; their number is already checked.
    std::string (*check)(const ScriptArguments& arguments) = nullptr;
    ServiceCommandOutcome (*run)(World& world, const ScriptArguments& arguments) = nullptr;
};

// One section of the scene dump that a service writes (docs/automation.md): `key` with what
// write gives, or no section when it gives nothing (the run has no such service).
struct ServiceDumpSection {
    // Where the section goes: after the screen, or after the objects.
    enum class Place { BeforeObjects, AfterObjects };
    std::string_view key;
    Place place = Place::AfterObjects;
    std::optional<nlohmann::ordered_json> (*write)(const World& world) = nullptr;
};

// What a service adds to automation scripts and to the scene dump, kept beside the service
// (e.g. kLocalClockScripting in LocalClock.cpp); platform/services/ServicesScripting.h lists
// them all for the automation runner.
struct ServiceScripting {
    std::span<const ServiceScriptCommand> commands;
    std::span<const ServiceDumpSection> dumpSections;
};

}  // namespace platform
