#pragma once

#include <string>
#include <string_view>

namespace platform {

// Ad unit identifiers in the network's published form: "ca-app-pub-", a 16-digit publisher
// number, "/", a 10-digit unit number ("ca-app-pub-1234567890123456/1234567890").
bool IsPublishedAdUnitIdForm(std::string_view id);

// What a load with `id` fails with when the id is not in that form ("" when it is).
std::string AdUnitIdProblem(std::string_view id);

}  // namespace platform
