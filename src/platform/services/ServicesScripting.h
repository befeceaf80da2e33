#pragma once

#include <span>

#include "platform/core/ServiceScripting.h"

namespace platform {

// What every service adds to automation scripts and to the scene dump, each table kept beside
// its service; the automation runner and the scene dump read this list (docs/services.md).
std::span<const ServiceScripting* const> ServicesScripting();

// The service command of that name, or null.
const ServiceScriptCommand* FindServiceScriptCommand(std::string_view name);

}  // namespace platform
