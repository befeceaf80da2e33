/*
 * Builds the phone's services as members, loads the translations, picks the language and then
 * gives the world plain pointers to the members. The destructor's body takes those pointers back
 * while the members still exist, in the reverse order of attachment.
 */
#include "app/PhoneServices.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace app {

PhoneServices::PhoneServices(platform::World& world, const AppOptions& options,
                             const std::filesystem::path& dataFolder)
    : application{kProductName, dataFolder},
      clock(world.Time()),
      permissions(world, kProductName),
      gallery(dataFolder),
      world_(world) {
    std::string problem;
    const std::filesystem::path translations =
        options.contentDir / platform::Localization::kTranslationsFile;
    // A content folder without translations shows term names (each logged when first shown).
    if (std::filesystem::exists(translations) && !localization.LoadFile(translations, &problem)) {
        platform::Log::Error(problem);
    }
    // A language set in the options wins over the one found in the environment.
    localization.SetLanguage(options.language.empty()
                                 ? platform::Localization::LanguageFromEnvironment()
                                 : options.language);
    world.SetService(&application);
    world.SetService(&clock);
    world.SetService(&localization);
    world.SetService(&permissions);
    world.SetService(&gallery);
    world.SetService(&screenshots);
}

template <typename T>
void PhoneServices::Detach(T& service) {
    // Another object may have replaced this service in the meantime; its registration is then left
    // alone.
    if (world_.FindService<T>() == &service) {
        world_.SetService<T>(nullptr);
    }
}

PhoneServices::~PhoneServices() {
    Detach(screenshots);
    Detach(gallery);
    Detach(permissions);
    Detach(localization);
    Detach(clock);
    Detach(application);
}

}  // namespace app
