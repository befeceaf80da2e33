/*
 * Checks how Localization loads a JSON document of terms, picks a language and looks texts up. A
 * lookup tries the current language, then English; after that, Translate answers with the term's
 * own name and logs an error, while TextOrOwn quietly returns the caller's text. Most tests start
 * from Loaded(), which fills a new object from kTranslations. The static lookups take a World and
 * use the service attached to it, and they also have an answer when none is attached.
 */
#include "platform/services/Localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The gaps are deliberate: "ScreenSuccessed" has no German text, so German falls back to English,
// and "OnlyFrench" has no English one, so nothing is left to fall back to. Filling either gap
// would take away what the tests below depend on.
const char* kTranslations = R"({
  "format": 1,
  "languages": ["en", "fr", "de"],
  "terms": {
    "ScreenSuccessed": {"en": "Picture saved to ", "fr": "Photo enregistrée dans "},
    "ScreenFailed": {"en": "Not saved", "fr": "Pas enregistrée", "de": "Nicht gespeichert"},
    "OnlyFrench": {"fr": "Seulement"}
  }
})";

// Loads the document first and sets the language afterwards, so that the list of offered languages
// is already there. The language may be given in any form the environment uses, such as
// "fr_FR.UTF-8".
Localization Loaded(const char* language) {
    Localization localization;
    std::string problem;
    EXPECT_TRUE(localization.LoadJson(nlohmann::json::parse(kTranslations), "test", &problem))
        << problem;
    localization.SetLanguage(language);
    return localization;
}

TEST(Localization, LanguageNamesFromTheCommandLineAndTheEnvironmentBecomeTwoLetterCodes) {
    struct Case {
        const char* given;
        const char* code;
    };
    // Only the part before the first '_', '-', '.', '@' or ':' matters, in lower case:
    // "de_DE@euro" gives "de" and "fr:en" gives "fr". "C" and "POSIX" name no language and give an
    // empty code, also with an encoding behind them, as in "C.UTF-8".
    for (const Case& c :
         {Case{"fr", "fr"}, Case{"fr_FR.UTF-8", "fr"}, Case{"pt-BR", "pt"}, Case{"DE", "de"},
          Case{"de_DE@euro", "de"}, Case{"C", ""}, Case{"POSIX", ""}, Case{"C.UTF-8", ""},
          Case{"fr:en", "fr"}, Case{"", ""}}) {
        EXPECT_EQ(Localization::NormaliseLanguage(c.given), c.code) << c.given;
    }
}

TEST(Localization, TermsTurnIntoTheCurrentLanguageWithEnglishWhereATextIsMissing) {
    struct Case {
        const char* language;
        const char* term;
        const char* text;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "ScreenSuccessed", "Photo enregistrée dans "},
        {"de", "ScreenFailed", "Nicht gespeichert"},
        {"de", "ScreenSuccessed", "Picture saved to "},  // no German text: English
        {"ja", "ScreenFailed", "Not saved"},             // a language not offered: English
        {"", "ScreenFailed", "Not saved"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The object is created while the log is being captured, so loading and setting an
        // unoffered language must not log an error either.
        EXPECT_EQ(Loaded(c.language).Translate(c.term), c.text) << c.language << " " << c.term;
        EXPECT_THAT(log.Errors(), IsEmpty());
    }
    // The fallback shows in the current language itself, not only in the texts.
    EXPECT_EQ(Loaded("ja").CurrentLanguage(), "en");
}

TEST(Localization, AMissingTermGivesItsNameAndOneErrorLine) {
    Localization localization = Loaded("de");
    LogCapture log;
    EXPECT_EQ(localization.Translate("NoSuchTerm"), "NoSuchTerm");
    // The repeat adds no second error line: the two lines expected below belong to two different
    // terms.
    EXPECT_EQ(localization.Translate("NoSuchTerm"), "NoSuchTerm");
    // This term exists, but only in French, so in German it is treated like an unknown one.
    EXPECT_EQ(localization.Translate("OnlyFrench"), "OnlyFrench");
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(HasSubstr("the term \"NoSuchTerm\" has no text in \"de\" or in English"),
                    HasSubstr("the term \"OnlyFrench\"")));
}

// The platform's own screens (ads, dialogs) use the game's text where it has one and their own
// otherwise, without error lines; their texts fill in names and numbers.
TEST(Localization, PlatformScreensTakeTheGamesTextOrTheirOwnAndFillInTheirPlaces) {
    World world;
    LogCapture log;
    EXPECT_EQ(Localization::TextOrOwn(world, "ScreenFailed", "own"), "own");  // none attached
    Localization localization = Loaded("fr");
    world.SetService(&localization);
    EXPECT_EQ(Localization::TextOrOwn(world, "ScreenFailed", "own"), "Pas enregistrée");
    // The same unknown term that makes Translate log an error is no error here, because the caller
    // brought a text of its own.
    EXPECT_EQ(Localization::TextOrOwn(world, "NoSuchTerm", "own"), "own");
    EXPECT_THAT(log.Errors(), IsEmpty());
    struct Case {
        const char* text;
        const char* filled;
    };
    for (const Case& c :
         {Case{"Close in {seconds}", "Close in 4"}, Case{"{seconds}{seconds} s", "44 s"},
          Case{"No place", "No place"}, Case{"{other} {seconds", "{other} {seconds"}}) {
        // Every "{seconds}" is replaced, so two in a row become "44". A place with another name,
        // or one without its closing bracket, stays as it is.
        EXPECT_EQ(Localization::FillIn(c.text, "seconds", "4"), c.filled) << c.text;
    }
    // A value that holds the place's own name is not filled in again.
    EXPECT_EQ(Localization::FillIn("{app}", "app", "{app}!"), "{app}!");
}

TEST(Localization, ABrokenFileIsRefusedWithItsNameAndTheOldTranslationsStay) {
    struct Case {
        const char* document;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"format": 2, "terms": {}})", "not a translations file of format 1"},
        // A format that is not a whole number is no format at all.
        {R"({"format": ""})", "not a translations file of format 1"},
        {R"({"format": "1", "terms": {}})", "not a translations file of format 1"},
        {R"({"format": 1e30, "terms": {}})", "not a translations file of format 1"},
        {R"({"format": -1e30, "terms": {}})", "not a translations file of format 1"},
        {R"({"format": 1.5, "terms": {}})", "not a translations file of format 1"},
        {R"({"format": 18446744073709551617, "terms": {}})", "not a translations file of format 1"},
        {R"({"format": [1], "terms": {}})", "not a translations file of format 1"},
        {R"({"format": {"v": 1}, "terms": {}})", "not a translations file of format 1"},
        {R"({"format": null, "terms": {}})", "not a translations file of format 1"},
        {R"({"format": true, "terms": {}})", "not a translations file of format 1"},
        {R"({"terms": {}})", "not a translations file of format 1"},
        {R"([1])", "not a translations file of format 1"},
        {R"({"format": 1, "languages": "en", "terms": {}})", "must be a list"},
        {R"({"format": 1, "languages": [3], "terms": {}})", "a language code"},
        {R"({"format": 1, "terms": {"A": "text"}})", "the term \"A\" must map languages"},
        {R"({"format": 1, "terms": {"A": {"en": 1}}})", "the \"en\" text of \"A\" is not a text"},
    };
    for (const Case& c : cases) {
        // A new French object for each document, so the check at the end of the loop shows what
        // this one refused load left behind.
        Localization localization = Loaded("fr");
        std::string problem;
        // Each document is well-formed JSON, so parse succeeds and the refusal comes from
        // LoadJson. Numbers such as 1e30 or 18446744073709551617 do not fit a 64-bit integer, and
        // have to be refused rather than converted.
        EXPECT_FALSE(
            localization.LoadJson(nlohmann::json::parse(c.document), "bad.json", &problem));
        EXPECT_THAT(problem, ::testing::StartsWith("bad.json: ")) << c.document;
        EXPECT_THAT(problem, HasSubstr(c.problem)) << c.document;
        // A refused document must change neither the terms nor the chosen language; the French
        // text proves both.
        EXPECT_EQ(localization.Translate("ScreenFailed"), "Pas enregistrée");
    }
}

TEST(Localization, FilesThatCannotBeReadOrParsedSaySo) {
    const testsupport::TempFolder folder("dressup-translations");
    const std::filesystem::path file = folder / "translations.json";
    Localization localization;
    std::string problem;
    // Only the folder exists so far, so this is the case of a file that cannot be opened.
    EXPECT_FALSE(localization.LoadFile(file, &problem));
    EXPECT_THAT(problem, HasSubstr("cannot read the translations file"));
    std::ofstream(file) << "{ not json";
    EXPECT_FALSE(localization.LoadFile(file, &problem));
    EXPECT_THAT(problem, HasSubstr("is not valid JSON"));
    std::ofstream(file, std::ios::trunc) << kTranslations;
    // The same object takes a good file after two failed loads.
    EXPECT_TRUE(localization.LoadFile(file, &problem));
}

TEST(Localization, TheEnvironmentsLanguageComesFromTheFirstVariableThatNamesOne) {
    // In the order of precedence that the checks below rely on: LANGUAGE wins over LC_ALL, and
    // LANG comes last.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* value = ::getenv(names[i]);
        // Kept apart from the value, because a variable that is set but empty is not the same as
        // one that is not set, and the two are restored differently.
        had[i] = value != nullptr;
        // Copied into a string before the variable is removed, since the pointer from getenv need
        // not stay valid after that.
        saved[i] = value ? value : "";
        ::unsetenv(names[i]);
    }
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Localization::LanguageFromEnvironment(), "de");
    ::setenv("LC_ALL", "C", 1);  // names no language: the next one counts
    // "C" normalises to an empty code, so the search goes on past LC_ALL and reaches LANG.
    EXPECT_EQ(Localization::LanguageFromEnvironment(), "de");
    ::setenv("LANGUAGE", "fr:en", 1);
    // LANGUAGE may hold a list; the first entry of "fr:en" decides.
    EXPECT_EQ(Localization::LanguageFromEnvironment(), "fr");
    // The environment is shared by the whole process, so later tests would otherwise see the
    // values set here.
    for (int i = 0; i < 4; ++i) {
        if (had[i]) {
            ::setenv(names[i], saved[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

TEST(Localization, WithoutTranslationsAttachedATermShowsAsItsName) {
    World world;
    LogCapture log;
    // Unlike TextOrOwn, this lookup has no text from the caller to return, so it answers with the
    // term's name and logs an error line.
    EXPECT_EQ(Localization::TranslationOf(world, "TermNobodyTranslated"), "TermNobodyTranslated");
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("\"TermNobodyTranslated\"")));
    Localization localization = Loaded("fr");
    ServiceAttachment attach(world, localization);
    EXPECT_EQ(Localization::TranslationOf(world, "ScreenFailed"), "Pas enregistrée");
}

}  // namespace
}  // namespace platform
