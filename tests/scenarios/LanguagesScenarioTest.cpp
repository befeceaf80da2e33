// Every text a player reads, in each of the game's languages: one run per language plays the
// screens of a first game on Android (loading, the doll selection, the take-off question, the
// colour panel, the looks, the unlock dialog and its video, the permission dialog, the
// saved-picture messages and the interstitial that follows the first), and every text they show, in
// the scene or on the platform's overlays, must be a translation of a term in that language.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "AdsScenarioSupport.h"

namespace {

using namespace scenario;

constexpr const char* kLanguages[] = {"en", "fr", "de"};

// The screens, and a term each must show.
struct Screen {
    const char* dump;
    const char* term;
};
constexpr Screen kScreens[] = {
    {"loading", "Loading"},
    {"selection", "ChooseDoll"},
    {"question", "UnequipQuestion"},
    {"colour", "ColourTitle"},
    {"looks", "MyLooks"},
    {"unlock", "UnlockOffer"},
    {"waiting", "UnlockLoading"},
    {"video", "AdRewardedTitle"},
    {"video-over", "AdClose"},
    {"permission", "PermissionAllow"},
    {"exported", "ScreenSuccessed"},
    {"interstitial", "AdInterstitialTitle"},
    {"saved", "ScreenSuccessed"},
};

// The dress-up screen in the dresses' tab: 1080 x 1920 pixels over an orthographic size of
// 12.534 centred at y = -0.442; the middle of the long dress lies at y = -2.105.
constexpr int kDressY = 960 + int((-2.105 + 0.442) * 1920 / (2 * 12.534));

const std::string kScript = R"script(
wait-seconds 1
dump $OUT/loading.json
wait-seconds 5.5
expect-scene GameDressUp
dump $OUT/selection.json
press DollCard1
wait-frames 2
press BtnItemGroup4
wait-seconds 1
press BtnItem1
wait-frames 2
tap 540 )script" + std::to_string(kDressY) +
                            R"script(
wait-frames 2
expect-object PopupUnequipQ active
dump $OUT/question.json
press BtnUnequipNo
wait-frames 2
press BtnColour
wait-frames 2
dump $OUT/colour.json
press BtnOk
press BtnLooks
wait-frames 2
dump $OUT/looks.json
press BtnCloseLooks
wait-frames 2
press BtnGroupsRight
wait-seconds 1.5
press BtnItemGroup6
wait-seconds 1
press Lock3
wait-frames 2
dump $OUT/unlock.json
press BtnWatchVideo
wait-seconds 0.9
dump $OUT/waiting.json
wait-seconds 1.2
dump $OUT/video.json
wait-seconds 4.5
dump $OUT/video-over.json
tap 984 1824
wait-seconds 3
press BtnCamera
wait-frames 2
dump $OUT/permission.json
permission-dialog allow
press BtnCamera
wait-captures
wait-frames 2
expect-object PopupExport active
dump $OUT/exported.json
press BtnCloseExport
wait-seconds 1
dump $OUT/interstitial.json
wait-seconds 5
tap 984 1824
wait-seconds 1
press BtnSave
wait-captures
wait-seconds 1.1
expect-object PopupScreenshot active
dump $OUT/saved.json
quit
)script";

// What the translations file says, as patterns per language: a term's text, with "{name}"
// standing for whatever the screen fills in.
struct Translations {
    nlohmann::json terms;

    std::string Text(const std::string& term, const std::string& language) const {
        const nlohmann::json& texts = terms.at(term);
        return texts.contains(language) ? texts[language] : texts["en"];
    }
    // Whether `shown` is the text of some term in `language`, or such a text followed by a name
    // in single quotes (the album a picture went to).
    bool IsTranslation(const std::string& shown, const std::string& language) const {
        for (const auto& [term, texts] : terms.items()) {
            (void)texts;
            std::string pattern;
            for (char c : Text(term, language)) {
                pattern += std::string(std::strchr("\\^$.|?*+()[]{}", c) ? "\\" : "") + c;
            }
            pattern = std::regex_replace(pattern, std::regex(R"(\\\{\w+\\\})"), ".+");
            if (std::regex_match(shown, std::regex(pattern + "('[^']+')?"))) {
                return true;
            }
        }
        return false;
    }
};

// Markup of rich text ("<i>"), which the player does not read.
std::string WithoutMarkup(const std::string& text) {
    return std::regex_replace(text, std::regex("</?[a-z]+(=[^>]*)?>"), "");
}

// The texts an object tree shows: enabled Texts with something written, on active objects.
void CollectTexts(const nlohmann::json& objects, std::vector<std::string>& out) {
    for (const nlohmann::json& object : objects) {
        if (!object["activeInHierarchy"].get<bool>()) {
            continue;
        }
        const nlohmann::json* text = ComponentOf(object, "Text");
        if (text != nullptr && (*text)["enabled"].get<bool>()) {
            const std::string shown = (*text)["fields"]["text"]["value"];
            if (!shown.empty()) {
                out.push_back(WithoutMarkup(shown));
            }
        }
        CollectTexts(object["children"], out);
    }
}

TEST(LanguagesScenario, EveryTextOfTheFirstGameIsATranslationInThePlayersLanguage) {
    Translations translations{nlohmann::json::parse(
        ReadText(fs::path(DEMO_CONTENT) / "Localization" / "Translations.json"))["terms"]};
    // Every term speaks all three languages.
    for (const auto& [term, texts] : translations.terms.items()) {
        for (const char* language : kLanguages) {
            EXPECT_TRUE(texts.contains(language)) << term << " has no " << language;
        }
    }
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        TempFolder out;
        ASSERT_EQ(PlayOnAndroid(kScript, out.Path(), out.Path() / "data",
                                {"--lang", language, "--ad", "viewer=player"}),
                  0)
            << ReadText(out.Path() / "run.log");
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(screen.dump);
            const nlohmann::json dump =
                nlohmann::json::parse(ReadText(out.Path() / (std::string(screen.dump) + ".json")));
            std::vector<std::string> shown;
            CollectTexts(dump["objects"], shown);
            for (const nlohmann::json& overlay : dump["overlayTexts"]) {
                shown.push_back(overlay);
            }
            bool termShown = false;
            const std::string wanted = translations.Text(screen.term, language);
            for (const std::string& text : shown) {
                // Numbers (a saved look's place) read the same in every language.
                if (std::regex_match(text, std::regex("[0-9]+"))) {
                    continue;
                }
                EXPECT_TRUE(translations.IsTranslation(text, language))
                    << "\"" << text << "\" is not a translation";
                termShown = termShown || text.rfind(wanted.substr(0, wanted.find('{')), 0) == 0;
            }
            EXPECT_TRUE(termShown)
                << "no \"" << wanted << "\" among " << nlohmann::json(shown).dump();
        }
        EXPECT_EQ(ReadText(out.Path() / "run.log").find("Localization:"), std::string::npos)
            << ReadText(out.Path() / "run.log");
    }
}

}  // namespace
