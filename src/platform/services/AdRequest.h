#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What the game asks of the ad network with a load: text extras, in the order they were added,
// and the child-directed treatment tag, when it was set.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    std::optional<bool> childDirected;

    friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

// Builds an AdRequest step by step:
//   AdRequest r = AdRequestBuilder().AddExtra("npa",
//   "1").TagForChildDirectedTreatment(true).Build();
class AdRequestBuilder {
public:
    AdRequestBuilder& AddExtra(std::string key, std::string value) {
        request_.extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected) {
        request_.childDirected = childDirected;
        return *this;
    }
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace platform
