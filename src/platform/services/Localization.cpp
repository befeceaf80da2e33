/*
 * Loads the texts of terms from JSON and looks them up, first in the current language and then in
 * English. LoadFile parses the file and hands it to LoadJson, which checks the whole document
 * before it replaces the languages and terms in use. Translate and TextOrOwn share the lookup in
 * Find and differ in what a missing text does: the first reports the term and returns its name,
 * the second returns the caller's own text. Load before calling SetLanguage, because a language
 * not yet offered turns into English and the wish is not remembered.
 */
#include "platform/services/Localization.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace platform {
namespace {

// Terms asked for while no localisation is attached; reported once each per process.
std::set<std::string, std::less<>>& UnattachedReported() {
    // Separate from reported_, which belongs to one Localization and is cleared by a load; this
    // set is never cleared.
    static std::set<std::string, std::less<>> reported;
    return reported;
}

}  // namespace

bool Localization::LoadFile(const std::filesystem::path& file, std::string* problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *problem = file.string() + ": cannot read the translations file";
        return false;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        *problem = file.string() + ": the translations file is not valid JSON";
        return false;
    }
    return LoadJson(document, file.string(), problem);
}

bool Localization::LoadJson(const nlohmann::json& document, std::string_view source,
                            std::string* problem) {
    auto fail = [&](std::string_view what) {
        *problem = std::string(source) + ": " + std::string(what);
        return false;
    };
    // Only the whole number 1: a text, a list, a fraction or a huge number there is no format
    // this build reads.
    const auto format = document.is_object() ? document.find("format") : document.end();
    // The test against end() must come first, as the iterator may not be dereferenced there. Past
    // this point the document is known to be an object, which the value() calls below need, since
    // they throw on other types.
    if (format == document.end() || !format->is_number_integer() || *format != 1) {
        return fail("not a translations file of format 1");
    }
    // A missing key counts as empty, so a document with nothing but its format loads and offers
    // English alone.
    const nlohmann::json& languages = document.value("languages", nlohmann::json::array());
    const nlohmann::json& terms = document.value("terms", nlohmann::json::object());
    if (!languages.is_array() || !terms.is_object()) {
        return fail("\"languages\" must be a list and \"terms\" an object");
    }
    // English is in the set whatever the file lists, so SetLanguage can fall back to it.
    std::set<std::string, std::less<>> offered{kFallbackLanguage};
    for (const nlohmann::json& language : languages) {
        if (!language.is_string() || NormaliseLanguage(language.get<std::string>()).empty()) {
            return fail("every entry of \"languages\" must be a language code such as \"en\"");
        }
        offered.insert(NormaliseLanguage(language.get<std::string>()));
    }
    // Filled aside, so that a bad entry late in the file leaves the loaded terms untouched.
    decltype(terms_) read;
    for (const auto& [term, texts] : terms.items()) {
        if (!texts.is_object()) {
            return fail("the term \"" + term + "\" must map languages to texts");
        }
        for (const auto& [language, text] : texts.items()) {
            if (!text.is_string()) {
                return fail("the \"" + language + "\" text of \"" + term + "\" is not a text");
            }
            // Language keys are shortened as the codes in "languages" are, so "pt-BR" is stored
            // under "pt". If two keys of a term shorten to the same code, the one visited later
            // wins.
            read[term][NormaliseLanguage(language)] = text.get<std::string>();
        }
    }
    languages_ = std::move(offered);
    terms_ = std::move(read);
    // Terms reported against the old texts may be reported again, and the current language is
    // checked against the new list: it becomes English if the new file no longer offers it.
    reported_.clear();
    SetLanguage(current_);
    return true;
}

void Localization::SetLanguage(std::string_view language) {
    // This copy is made before current_ is assigned, because LoadJson passes current_ itself as
    // the argument.
    std::string code = NormaliseLanguage(language);
    current_ = Offers(code) ? code : kFallbackLanguage;
}

bool Localization::Offers(std::string_view language) const {
    // Compares the code as given: with "fr" offered, "fr_FR" or "FR" is not found unless it goes
    // through NormaliseLanguage first.
    return languages_.find(language) != languages_.end();
}

// The pointer leads into terms_ and holds until the next successful load. An empty text counts as
// found and is returned.
const std::string* Localization::Find(std::string_view term) const {
    auto found = terms_.find(term);
    if (found != terms_.end()) {
        for (std::string_view language :
             {std::string_view(current_), std::string_view(kFallbackLanguage)}) {
            auto text = found->second.find(language);
            if (text != found->second.end()) {
                return &text->second;
            }
        }
    }
    return nullptr;
}

std::string Localization::Translate(std::string_view term) const {
    if (const std::string* text = Find(term)) {
        return *text;
    }
    ReportMissing(term);
    return std::string(term);
}

std::string Localization::TextOrOwn(const World& world, std::string_view term,
                                    std::string_view fallback) {
    const Localization* localization = world.OptionalService<Localization>();
    const std::string* text = localization != nullptr ? localization->Find(term) : nullptr;
    return text != nullptr ? *text : std::string(fallback);
}

std::string Localization::FillIn(const std::string& text, std::string_view name,
                                 std::string_view value) {
    std::string place(1, '{');
    place.append(name).push_back('}');
    std::string filled;
    size_t from = 0;
    // The search goes on behind the place just filled, in the original text, so a value that
    // itself contains "{name}" is not expanded again. For "Close in {seconds}" and 5, the place is
    // found at 9, "Close in " and "5" are appended, and from becomes 18, the end of the text.
    for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, from)) {
        filled.append(text, from, at - from).append(value);
        from = at + place.size();
    }
    return filled.append(text, from, std::string::npos);
}

void Localization::ReportMissing(std::string_view term) const {
    // insert() tells whether the term is new, so the test and the record are one step. A change of
    // language does not clear the record.
    if (reported_.insert(std::string(term)).second) {
        Log::ErrorF(
            "Localization: the term \"{}\" has no text in \"{}\" or in English; add it "
            "to {}",
            term, current_, kTranslationsFile);
    }
}

std::string Localization::TranslationOf(const World& world, std::string_view term) {
    if (const Localization* localization = world.OptionalService<Localization>()) {
        return localization->Translate(term);
    }
    if (UnattachedReported().insert(std::string(term)).second) {
        Log::ErrorF(
            "Localization: no translations are loaded, so the term \"{}\" shows as its "
            "name",
            term);
    }
    return std::string(term);
}

std::string Localization::NormaliseLanguage(std::string_view language) {
    std::string code;
    for (char c : language) {
        // "fr:en" stops at the colon, so of a LANGUAGE list the first entry counts. The code is
        // not cut to two letters: "French" becomes "french".
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') {
            break;
        }
        // tolower needs a value in the range of unsigned char; a plain char may be negative.
        code.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code == "c" || code == "posix") {
        return {};
    }
    return code;
}

std::string Localization::LanguageFromEnvironment() {
    // LANGUAGE is a list of preferences ("fr:en"); the others name one locale.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        // A value such as "C.UTF-8" gives an empty code, and the next variable is tried. Whether
        // the language is offered is left to SetLanguage.
        std::string code = NormaliseLanguage(value);
        if (!code.empty()) {
            return code;
        }
    }
    return {};
}

}  // namespace platform
