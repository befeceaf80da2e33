// Only a window needs the display, sound and network libraries: a run without one (headless,
// the tests, the content checker) loads none of them, so that it starts quickly.

#include <link.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/GameHost.h"
#include "platform/core/World.h"

namespace app {
namespace {

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

TEST(LoadedLibraries, AHeadlessRunOfTheDemoLoadsNoWindowSoundOrNetworkLibrary) {
    testing::TempFolder folder;
    HostOptions options;
    options.contentDir = std::filesystem::path(DRESSUP_SOURCE_DIR) / "content";
    options.dataDir = folder / "data";
    options.clock = HostOptions::Clock::Fixed;
    options.presentation = HostOptions::Presentation::Headless;
    std::unique_ptr<GameHost> host = GameHost::Create(options);
    ASSERT_NE(host, nullptr);
    // The dress-up screen draws text, plays sounds and asks the web for the more-games link.
    ASSERT_TRUE(host->World().LoadSceneNow("GameDressUp"));
    for (int frame = 0; frame < 5; ++frame) {
        host->World().Step();
    }
    const std::vector<std::string> loaded = LoadedLibraries();
    for (const char* library : {"libdressup_desktop", "libSDL2", "libX11", "libwayland-client",
                                "libasound", "libpulse", "libcurl"}) {
        EXPECT_THAT(loaded, ::testing::Not(::testing::Contains(::testing::HasSubstr(library))))
            << library;
    }
}

}  // namespace
}  // namespace app
