/*
 * Registers the diagnostics components with the class registry it is given, one call per class.
 */
#include "diagnostics/DiagnosticsClasses.h"

#include "diagnostics/DesktopKeyToggle.h"
#include "diagnostics/FpsDisplay.h"

namespace game {

void RegisterDiagnosticsClasses(platform::ClassRegistry& registry) {
    registry.Register<FpsDisplay>();
    registry.Register<DesktopKeyToggle>();
}

}  // namespace game
