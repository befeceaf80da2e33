#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class World;

// The localisation package, a world service (ServiceAttachment(world, localization)): turns a term
// name ("ScreenSuccessed") into the text of the current language.
//
// - Translations come from one content file, Localization/Translations.json (see
//   docs/content-format.md): the languages it offers and, for each term, its text by language.
// - The current language is a two-letter code: the one asked for (--lang), else the one of the
//   environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else English. A language the file does
//   not offer is English too, and so is a term that has no text in the current language.
// - A term with no English text either gives its own name, with one error line naming it the
//   first time it is asked for.
class Localization {
public:
    static constexpr const char* kFallbackLanguage = "en";
    // Where the translations are, below the content folder.
    static constexpr const char* kTranslationsFile = "Localization/Translations.json";

    // Reads the translations; false (nothing changed) with the reason in `problem` when the file
    // cannot be read or is not a translations file.
    bool LoadFile(const std::filesystem::path& file, std::string* problem);
    bool LoadJson(const nlohmann::json& document, std::string_view source, std::string* problem);

    // `language` as given on the command line or in the environment ("fr", "fr_FR.UTF-8");
    // a language that is not offered becomes English.
    void SetLanguage(std::string_view language);
    const std::string& CurrentLanguage() const { return current_; }
    bool Offers(std::string_view language) const;

    // The text of `term` in the current language.
    std::string Translate(std::string_view term) const;

    // The text of `term` by the localisation attached to `world`; without one, the term's name
    // (and one error line the first time).
    static std::string TranslationOf(const World& world, std::string_view term);

    // For the platform's own screens (the ads, the system dialogs), which have texts of their
    // own: the text of `term` when the translations have it, else `fallback` (no error line).
    // Without a localisation attached, `fallback`.
    static std::string TextOrOwn(const World& world, std::string_view term,
                                 std::string_view fallback);
    // `text` with every "{name}" replaced by `value` (a translation's place for a name, a
    // number: "Close in {seconds}").
    static std::string FillIn(const std::string& text, std::string_view name,
                              std::string_view value);

    // The language of the environment, as a two-letter code; empty when it names none.
    static std::string LanguageFromEnvironment();
    // "fr_FR.UTF-8" -> "fr", "pt-BR" -> "pt", "C" and "POSIX" -> "", anything else lower-cased
    // up to the first '_', '-', '.' or '@'.
    static std::string NormaliseLanguage(std::string_view language);

private:
    // The text of `term` in the current language, else in English; null when it has neither.
    const std::string* Find(std::string_view term) const;
    void ReportMissing(std::string_view term) const;

    std::set<std::string, std::less<>> languages_{kFallbackLanguage};
    // term -> language -> text
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
    std::string current_ = kFallbackLanguage;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
