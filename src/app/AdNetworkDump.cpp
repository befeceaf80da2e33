/*
 * Turns one snapshot of the ad network into JSON. DumpAdNetwork calls Describe once, so all parts
 * of the result belong to the same moment, and uses the helpers for the nested request and
 * full-screen objects. Keys appear in the order in which they are assigned, because ordered_json
 * keeps insertion order, and an absent optional value is written as null rather than left out.
 */
#include "app/AdNetworkDump.h"

#include <string>

#include "platform/services/AdNetwork.h"

namespace app {

using nlohmann::ordered_json;

namespace {

ordered_json RequestJson(const platform::AdRequest& request) {
    ordered_json extras = ordered_json::array();
    for (const auto& [key, value] : request.extras) {
        // Pairs in an array, such as [["a", "1"], ["b", "2"]], keep the order of the extras and
        // would keep a repeated key, which an object could not.
        extras.push_back(ordered_json::array({key, value}));
    }
    ordered_json out = ordered_json::object();
    out["extras"] = std::move(extras);
    // Three outcomes: true, false, or null when the request does not say.
    out["childDirected"] =
        request.childDirected ? ordered_json(*request.childDirected) : ordered_json(nullptr);
    return out;
}

ordered_json FullScreenJson(const platform::AdNetwork::FullScreen& shown) {
    ordered_json out = ordered_json::object();
    out["handle"] = shown.handle;
    out["kind"] = std::string(platform::AdKindName(shown.kind));
    out["secondsLeft"] = shown.secondsLeft;
    out["closable"] = shown.closable;
    return out;
}

}  // namespace

ordered_json DumpAdNetwork(const platform::AdNetwork& network) {
    const platform::AdNetwork::Snapshot snapshot = network.Describe();
    ordered_json out = ordered_json::object();
    out["mediationPartner"] = snapshot.mediationPartnerStarted;
    out["initialization"] = snapshot.initialization;
    ordered_json handles = ordered_json::array();
    for (const platform::AdNetwork::HandleState& h : snapshot.handles) {
        ordered_json handle = ordered_json::object();
        handle["id"] = h.id;
        handle["kind"] = std::string(platform::AdKindName(h.kind));
        handle["adUnitId"] = h.adUnitId;
        handle["state"] = std::string(platform::AdStateName(h.state));
        handle["request"] = h.request ? RequestJson(*h.request) : ordered_json(nullptr);
        // Other kinds lack these three keys altogether, so a reader has to check the kind first.
        if (h.kind == platform::AdKind::Banner) {
            handle["size"] = ordered_json::array({h.size.width, h.size.height});
            handle["position"] = h.position == platform::AdPosition::Top ? "top" : "bottom";
            handle["hidden"] = h.hidden;
        }
        handles.push_back(std::move(handle));
    }
    out["handles"] = std::move(handles);
    out["showing"] = snapshot.showing ? FullScreenJson(*snapshot.showing) : ordered_json(nullptr);
    return out;
}

}  // namespace app
