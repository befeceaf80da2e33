#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class AdNetwork;
struct ServiceScripting;

// The simulated ad network's state for the scene dump: whether the mediation partner was
// started, how far initialisation is, every handle that is not destroyed (kind, ad unit, state,
// the last request; a banner's size, position and whether it is hidden) and the full-screen ad
// that is up. Format in docs/automation.md.
nlohmann::ordered_json DumpAdNetwork(const AdNetwork& network);

// The ad network's script command (ad NAME VALUE: one of its settings) and its section of the
// scene dump (adNetwork), docs/automation.md.
extern const ServiceScripting kAdNetworkScripting;

}  // namespace platform
