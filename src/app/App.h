#pragma once

#include "app/AppOptions.h"

namespace app {

// Runs the game as the options say. Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace app
