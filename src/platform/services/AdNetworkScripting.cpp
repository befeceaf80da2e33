/*
 * Connects the simulated ad network to automation, with a script command that changes its settings
 * and a section of the scene dump that reports its state. The command is split into a check and a
 * run step, which share ApplyAdSetting and so accept the same values. The dump goes from the
 * network's Snapshot through DumpAdNetwork into JSON whose keys keep the order in which they are
 * added here. A world without an ad network makes the command return an error and the section
 * return nothing.
 */
#include "platform/services/AdNetworkScripting.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"

namespace platform {

using nlohmann::ordered_json;

namespace {

ordered_json RequestJson(const AdRequest& request) {
    ordered_json extras = ordered_json::array();
    // Pairs in an array rather than keys of an object, so that order and repeated keys survive:
    // [["npa", "1"]].
    for (const auto& [key, value] : request.extras) {
        extras.push_back(ordered_json::array({key, value}));
    }
    ordered_json out = ordered_json::object();
    out["extras"] = std::move(extras);
    // Null means the tag was not set, which is different from false.
    out["childDirected"] =
        request.childDirected ? ordered_json(*request.childDirected) : ordered_json(nullptr);
    return out;
}

ordered_json FullScreenJson(const AdNetwork::FullScreen& shown) {
    ordered_json out = ordered_json::object();
    out["handle"] = shown.handle;
    out["kind"] = std::string(AdKindName(shown.kind));
    out["secondsLeft"] = shown.secondsLeft;
    out["closable"] = shown.closable;
    return out;
}

}  // namespace

ordered_json DumpAdNetwork(const AdNetwork& network) {
    // Described once, so the handles and the ad that is up come from the same snapshot.
    const AdNetwork::Snapshot snapshot = network.Describe();
    ordered_json out = ordered_json::object();
    out["mediationPartner"] = snapshot.mediationPartnerStarted;
    out["initialization"] = snapshot.initialization;
    ordered_json handles = ordered_json::array();
    for (const AdNetwork::HandleState& h : snapshot.handles) {
        ordered_json handle = ordered_json::object();
        handle["id"] = h.id;
        handle["kind"] = std::string(AdKindName(h.kind));
        handle["adUnitId"] = h.adUnitId;
        handle["state"] = std::string(AdStateName(h.state));
        handle["request"] = h.request ? RequestJson(*h.request) : ordered_json(nullptr);
        // Other kinds leave these keys out altogether instead of writing null.
        if (h.kind == AdKind::Banner) {
            handle["size"] = ordered_json::array({h.size.width, h.size.height});
            handle["position"] = h.position == AdPosition::Top ? "top" : "bottom";
            handle["hidden"] = h.hidden;
        }
        handles.push_back(std::move(handle));
    }
    out["handles"] = std::move(handles);
    out["showing"] = snapshot.showing ? FullScreenJson(*snapshot.showing) : ordered_json(nullptr);
    return out;
}

namespace {

// ad NAME VALUE: checked on a scratch copy when the script is read, applied to the network
// when the line runs.
std::string CheckAdSetting(const ScriptArguments& arguments) {
    // Default values will do, because no setting's check looks at what the behaviour already
    // holds.
    AdNetworkBehaviour scratch;
    return ApplyAdSetting(scratch, arguments[0], arguments[1]);
}

ServiceCommandOutcome RunAdSetting(World& world, const ScriptArguments& arguments) {
    AdNetwork* network = world.OptionalService<AdNetwork>();
    if (network == nullptr) {
        return {"this run has no ad network"};
    }
    // Starts from a copy of the current behaviour, so the settings not named in this line keep
    // their values when the whole is put back.
    AdNetworkBehaviour behaviour = network->Behaviour();
    // The result can be ignored: the same name and value passed CheckAdSetting, and the outcome
    // depends on nothing else.
    ApplyAdSetting(behaviour, arguments[0], arguments[1]);
    network->SetBehaviour(std::move(behaviour));
    return {};
}

// The simulated ad network, when the run has one.
std::optional<ordered_json> DumpSection(const World& world) {
    if (const AdNetwork* network = world.OptionalService<AdNetwork>()) {
        return DumpAdNetwork(*network);
    }
    return std::nullopt;
}

constexpr ServiceScriptCommand kCommands[] = {
    {"ad", "ad NAME VALUE", 2, 2, &CheckAdSetting, &RunAdSetting},
};
constexpr ServiceDumpSection kDumpSections[] = {
    {"adNetwork", ServiceDumpSection::Place::AfterObjects, &DumpSection},
};

}  // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what makes this one visible to others.
const ServiceScripting kAdNetworkScripting = {kCommands, kDumpSections};

}  // namespace platform
