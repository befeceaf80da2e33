#pragma once

#include "platform/services/AdRequest.h"

namespace game {

// The request of the banner and the interstitial: content for general audiences, treated as
// directed at children, no personalised ads.
inline platform::AdRequest FamilySafeAdRequest() {
    return platform::AdRequestBuilder()
        .AddExtra("max_ad_content_rating", "G")
        .TagForChildDirectedTreatment(true)
        .AddExtra("npa", "1")
        .Build();
}

}  // namespace game
