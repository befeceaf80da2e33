#pragma once

// What the advertising and item-lock scenarios share: a headless run of the bundled demo on the
// Android device, with an automation script and a data folder that may outlive the run.

#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioSupport.h"

namespace scenario {

// Runs the demo on Android with `script` ($OUT is `out`) and the data folder `data`.
inline int PlayOnAndroid(const std::string& script, const fs::path& out, const fs::path& data,
                         std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--platform", "android"});
    return RunDemoWithData(script, out, data, extra);
}

}  // namespace scenario
