/*
 * Checks the shape of an ad unit id by prefix, length, separator and digits, and words the error
 * for one that doesn't fit.
 */
#include "platform/services/AdUnitId.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

namespace {

constexpr std::string_view kPrefix = "ca-app-pub-";
constexpr size_t kPublisherDigits = 16;
constexpr size_t kUnitDigits = 10;

// True for an empty text, so callers have to settle the length first.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsPublishedAdUnitIdForm(std::string_view id) {
    if (!id.starts_with(kPrefix)) {
        return false;
    }
    std::string_view rest = id.substr(kPrefix.size());
    // The exact length, 16 + 1 + 10 = 27, is tested first, which keeps the index of the slash
    // within the text.
    if (rest.size() != kPublisherDigits + 1 + kUnitDigits || rest[kPublisherDigits] != '/') {
        return false;
    }
    return AllDigits(rest.substr(0, kPublisherDigits)) &&
           AllDigits(rest.substr(kPublisherDigits + 1));
}

std::string AdUnitIdProblem(std::string_view id) {
    if (IsPublishedAdUnitIdForm(id)) {
        return {};
    }
    return fmt::format(
        "Invalid ad unit id \"{}\": expected \"ca-app-pub-\", 16 digits, \"/\" and 10 digits", id);
}

}  // namespace platform
