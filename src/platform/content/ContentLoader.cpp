/*
 * Loads scenes and templates from a content folder into one world and records the file and id of
 * what it built. LoadScene reads its file on each call and spawns the trees, while a template is
 * kept in templates_ and reused as long as its root is alive. Setting fields can call back through
 * TemplateRoot or TemplateObject, so one load may recurse into FindOrLoadTemplate for further
 * templates. Both kinds of load call Build and then SetFields on one reader while the parsed
 * document is still in scope.
 */
#include "platform/content/ContentLoader.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/content/ContentJson.h"
#include "platform/content/ContentKey.h"

namespace platform {
namespace {

// Templates that refer to templates that refer to templates...: a chain this long is a mistake
// in the content, and the bound keeps the loader's recursion small.
constexpr int kMaximumTemplateNesting = 32;

}  // namespace

ContentLoader::ContentLoader(World& world, const ClassRegistry& classes, ResourceStore& resources,
                             ContentFolder folder)
    : world_(world), classes_(classes), resources_(resources), folder_(std::move(folder)) {}

content::ContentFileReader::Services ContentLoader::ReaderServices() {
    // The loader passes itself as the TemplateSource, which is how references met by a reader come
    // back to this class.
    return {world_, classes_, resources_, *this};
}

void ContentLoader::Record(const content::ContentFileReader& reader, const std::string& source,
                           bool inTemplate) {
    for (const auto& [id, object] : reader.Ids()) {
        index_.Record(*object, source, id, inTemplate);
    }
}

bool ContentLoader::LoadScene(std::string_view name) {
    if (std::string problem = ProblemWithContentKey(name); !problem.empty()) {
        Log::ErrorF("Cannot load scene \"{}\": {}", ShortenedForLog(name), problem);
        return false;
    }
    const std::string fileName = ContentFolder::SceneFileName(name);
    const std::filesystem::path path = folder_.ScenePath(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::ErrorF("Cannot load scene \"{}\": there is no file {}", ShortenedForLog(name),
                    ShortenedForLog(fileName));
        return false;
    }
    std::optional<nlohmann::json> document = content::ReadJsonFile(path, fileName);
    if (!document) {
        return false;
    }
    // Objects destroyed since the last load still have entries; dropping them here keeps the index
    // from growing with each scene change.
    index_.ForgetAbsent(world_.Registry());
    content::ContentFileReader reader(ReaderServices(), fileName);
    // A scene may have any number of roots, hence SIZE_MAX. Build has already logged its error
    // line when it returns false.
    if (!reader.Build(*document, SIZE_MAX)) {
        return false;
    }
    reader.SetFields();  // loads the templates the scene refers to
    Record(reader, std::string(name), false);
    // Spawning comes last, so the world is handed trees whose fields are already set.
    world_.SpawnAll(reader.Roots());
    return true;
}

// TemplateRoot and TemplateObject hand the reason for a failure back to their caller; this one
// logs it and returns an empty Ref.
Ref<GameObject> ContentLoader::LoadTemplate(std::string_view key) {
    std::string problem;
    const LoadedTemplate* loaded = FindOrLoadTemplate(std::string(key), problem);
    if (loaded == nullptr) {
        Log::ErrorF("Cannot load template \"{}\": {}", key, problem);
        return {};
    }
    return loaded->root;
}

const ContentLoader::LoadedTemplate* ContentLoader::FindOrLoadTemplate(const std::string& key,
                                                                       std::string& problem) {
    if (auto it = templates_.find(key); it != templates_.end()) {
        if (it->second.root.IsAlive()) {
            return &it->second;
        }
        templates_.erase(it);  // destroyed since; read it again
    }
    if (std::string keyProblem = ProblemWithContentKey(key); !keyProblem.empty()) {
        problem = fmt::format("the template key \"{}\" is not valid: {}", key, keyProblem);
        return nullptr;
    }
    const std::string fileName = ContentFolder::TemplateFileName(key);
    // A key listed here fails without its file being read again, so many references to one bad
    // template do not repeat the reader's errors. A missing file is not listed, so it is looked
    // for again on each request.
    if (brokenTemplates_.count(key) != 0) {
        problem =
            fmt::format("template \"{}\" could not be read (see the error on {})", key, fileName);
        return nullptr;
    }
    const std::filesystem::path path = folder_.TemplatePath(key);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        problem =
            fmt::format("there is no template \"{}\" (no file {}); check the key", key, fileName);
        return nullptr;
    }
    // The count is the number of templates whose fields are being set at this moment: 32 nested
    // loads pass and the next is refused. The key is not marked as broken, because the same
    // template can still load from a shallower place.
    if (templateNesting_ >= kMaximumTemplateNesting) {
        problem = fmt::format("templates refer to templates more than {} levels deep",
                              kMaximumTemplateNesting);
        return nullptr;
    }
    std::optional<nlohmann::json> document = content::ReadJsonFile(path, fileName);
    content::ContentFileReader reader(ReaderServices(), fileName);
    if (!document || !reader.Build(*document, 1)) {
        brokenTemplates_.insert(key);
        problem =
            fmt::format("template \"{}\" could not be read (see the error on {})", key, fileName);
        return nullptr;
    }
    // Build can succeed without producing a root, and front() below needs one.
    if (reader.Roots().empty()) {
        brokenTemplates_.insert(key);
        Log::ErrorF("{}: the template has no object; add its root object to \"objects\"", fileName);
        problem = fmt::format("template \"{}\" is empty", key);
        return nullptr;
    }
    // Entered before the fields are read, so that templates that refer to each other (or to
    // themselves) find this one instead of loading it again.
    LoadedTemplate& entry = templates_[key];
    GameObject* root = reader.Roots().front();
    entry.root = Ref<GameObject>(root);
    // The ids are entered before SetFields as well, since a template in a cycle may ask for an
    // object of this one by id.
    for (const auto& [id, object] : reader.Ids()) {
        entry.ids.emplace(id, Ref<Object>(object));
    }
    Record(reader, key, true);
    ++templateNesting_;
    reader.SetFields();
    --templateNesting_;
    world_.KeepAsTemplate(*root);
    // Nested loads during SetFields may have changed templates_, so the entry is looked up afresh.
    return &templates_.at(key);
}

GameObject* ContentLoader::TemplateRoot(const std::string& key, std::string& problem) {
    const LoadedTemplate* loaded = FindOrLoadTemplate(key, problem);
    return loaded ? loaded->root.Get() : nullptr;
}

Object* ContentLoader::TemplateObject(const std::string& key, int32_t id, std::string& problem) {
    const LoadedTemplate* loaded = FindOrLoadTemplate(key, problem);
    if (loaded == nullptr) {
        return nullptr;
    }
    auto it = loaded->ids.find(id);
    Object* object = it == loaded->ids.end() ? nullptr : it->second.Get();
    // An id that the file never had and an object destroyed since loading are reported alike.
    if (object == nullptr) {
        problem = fmt::format("template \"{}\" has no id {}", key, id);
    }
    return object;
}

World::SceneLoader ContentLoader::SceneLoader() {
    // The returned function holds `this`, so the loader must outlive it.
    return [this](World& world, std::string_view name) {
        PLATFORM_CHECK(&world == &world_, "a content loader builds into its own world only");
        return LoadScene(name);
    };
}

}  // namespace platform
