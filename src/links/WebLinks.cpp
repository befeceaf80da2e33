/*
 * Chooses a link by the device platform of the asking component's world and passes it to the link
 * service. In both functions the two phone cases open their link and return, while Desktop breaks
 * out of the switch to the web link below it, so a platform value without a case would end there
 * too.
 */
#include "links/WebLinks.h"

#include "platform/core/Component.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/Links.h"

namespace game {

using platform::DeviceIdentity;
using platform::DevicePlatform;

void WebLinks::RateGame(const platform::Component& asker) {
    switch (DeviceIdentity::PlatformOf(asker.GetWorld())) {
        case DevicePlatform::Android:
            platform::Links::Open(asker, ANDROID_LISTING);
            return;
        case DevicePlatform::IOS:
            platform::Links::Open(asker, IOS_LISTING);
            return;
        case DevicePlatform::Desktop:
            break;
    }
    platform::Links::Open(asker, ANDROID_LISTING_WEB);
}

void WebLinks::OpenMoreGames(const platform::Component& asker) {
    switch (DeviceIdentity::PlatformOf(asker.GetWorld())) {
        case DevicePlatform::Android:
            platform::Links::Open(asker, ANDROID_MORE_GAMES);
            return;
        case DevicePlatform::IOS:
            platform::Links::Open(asker, IOS_MORE_GAMES);
            return;
        case DevicePlatform::Desktop:
            break;
    }
    platform::Links::Open(asker, ANDROID_MORE_GAMES_WEB);
}

}  // namespace game
