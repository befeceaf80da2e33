/*
 * Hands MoreGames and moreGamesloader to the class registry, one Register call for each.
 */
#include "links/LinksClasses.h"

#include "links/MoreGames.h"
#include "links/MoreGamesLoader.h"

namespace game {

void RegisterLinksClasses(platform::ClassRegistry& registry) {
    registry.Register<MoreGames>();
    registry.Register<moreGamesloader>();
}

}  // namespace game
