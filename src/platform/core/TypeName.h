#pragma once

#include <string>
#include <typeinfo>

namespace platform {

// A C++ type as a person reads it ("platform::AdNetwork"), for messages.
std::string TypeDisplayName(const std::type_info& type);

}  // namespace platform
