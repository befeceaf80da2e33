#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class AdNetwork;
}

namespace app {

// The simulated ad network's state for the scene dump: whether the mediation partner was
// started, how far initialisation is, every handle that is not destroyed (kind, ad unit, state,
// the last request; a banner's size, position and whether it is hidden) and the full-screen ad
// that is up. Format in docs/automation.md.
nlohmann::ordered_json DumpAdNetwork(const platform::AdNetwork& network);

}  // namespace app
