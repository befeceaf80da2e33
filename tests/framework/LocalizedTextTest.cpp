#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "framework/LocalizedText.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A label gets its term's text in the player's language when it wakes, also when it wakes late
// (a dialog opened later); a label without a Text beside it says so.
TEST(LocalizedText, ALabelShowsItsTermInThePlayersLanguageWhenItWakes) {
    platform::World world;
    platform::Localization localization;
    std::string problem;
    ASSERT_TRUE(localization.LoadJson(nlohmann::json::parse(R"({"format": 1,
        "languages": ["en", "de"],
        "terms": {"ChooseDoll": {"en": "Choose your doll", "de": "Wähle deine Puppe"}}})"),
                                      "test", &problem))
        << problem;
    localization.SetLanguage("de");
    world.SetService(&localization);

    platform::GameObject& dialog = world.CreateObject("Dialog");
    dialog.SetActive(false);
    platform::GameObject& title = world.CreateObject("Title", &dialog);
    auto& text = title.AddComponent<platform::Text>();
    text.text = "Choose your doll";
    title.AddComponent<game::LocalizedText>().term = "ChooseDoll";
    EXPECT_EQ(text.text, "Choose your doll");
    dialog.SetActive(true);
    EXPECT_EQ(text.text, "Wähle deine Puppe");

    platform::LogCapture log;
    world.CreateObject("Bare").AddComponent<game::LocalizedText>().term = "ChooseDoll";
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("LocalizedText on \"Bare\": there is no Text")));
}

}  // namespace
