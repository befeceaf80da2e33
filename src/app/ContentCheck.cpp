#include "app/ContentCheck.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/Classes.h"
#include "app/ResourceLoaders.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/settings/SettingsStore.h"

namespace app {
namespace {

// A world set up as the game sets up its own, minus the window: the place one file is checked
// in. Members are declared in the order they must be built; the settings store outlives the
// world, whose teardown may still read it.
class CheckWorld {
public:
    CheckWorld(const platform::ClassRegistry& classes, const std::filesystem::path& contentFolder,
               std::unique_ptr<platform::SettingsStore> settings)
        : settings_(std::move(settings)),
          resources_(world_, contentFolder / "Resources"),
          loader_(world_, classes, resources_, platform::ContentFolder(contentFolder)) {
        world_.SetSettings(settings_.get());
        world_.SetService(&input_);
        world_.SetService(&identity_);
        RegisterResourceLoaders(resources_);
        world_.SetService(&resources_);
        world_.SetSceneLoader(loader_.SceneLoader());
    }

    void CreateScene(const std::string& name) { world_.LoadSceneNow(name); }
    void CreateTemplateCopy(const std::string& key) {
        if (platform::Ref<platform::GameObject> root = loader_.LoadTemplate(key)) {
            world_.Instantiate(*root);
        }
    }

private:
    std::unique_ptr<platform::SettingsStore> settings_;
    platform::Input input_;
    platform::DeviceIdentity identity_;
    platform::World world_;
    platform::ResourceStore resources_;
    platform::ContentLoader loader_;
};

struct Tally {
    int files = 0;
    int filesWithErrors = 0;
    int errors = 0;
};

std::string Plural(int n, const char* one, const char* many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

class Checker {
public:
    Checker(const std::filesystem::path& folder, const platform::ClassRegistry& classes,
            std::ostream& out)
        : folder_(folder), classes_(classes), out_(out) {}

    // Loads and creates one file's objects in a fresh world and reports the error lines they
    // log; false when no world could be set up for it.
    template <typename Create>
    bool Check(const std::string& fileName, Create&& create) {
        std::filesystem::path data = DataFolder();
        std::string problem;
        std::unique_ptr<platform::SettingsStore> settings =
            platform::SettingsStore::Open(data, &problem);
        if (!settings) {
            out_ << fmt::format("Content check: cannot set up a data folder: {}\n", problem);
            return false;
        }
        std::vector<std::string> errors;
        {
            // Collects the file's lines and keeps them off stderr; they are printed below.
            platform::LogCapture capture;
            {
                CheckWorld world(classes_, folder_, std::move(settings));
                create(world);
            }
            errors = capture.Errors();
        }
        Report(fileName, errors);
        return true;
    }

    ~Checker() {
        std::error_code ignored;
        std::filesystem::remove_all(TempRoot(), ignored);
    }

    int Finish(size_t scenes, size_t templates) {
        std::string files = fmt::format("{} ({}, {})", Plural(tally_.files, "file", "files"),
                                        Plural(int(scenes), "scene", "scenes"),
                                        Plural(int(templates), "template", "templates"));
        if (tally_.errors == 0) {
            out_ << fmt::format("Content check: no errors in {}\n", files);
            return 0;
        }
        out_ << fmt::format("Content check: {} in {} of {}\n",
                            Plural(tally_.errors, "error", "errors"), tally_.filesWithErrors,
                            files);
        return 1;
    }

private:
    void Report(const std::string& fileName, const std::vector<std::string>& errors) {
        ++tally_.files;
        std::vector<std::string> fresh;
        for (const std::string& line : errors) {
            // A template's problems come up again in every scene that uses it.
            if (reported_.count(line) == 0) {
                fresh.push_back(line);
            }
        }
        if (fresh.empty()) {
            return;
        }
        ++tally_.filesWithErrors;
        // Content errors name their file; the game's own setup lines may not, so those get a
        // heading that does.
        bool allNamed = std::all_of(fresh.begin(), fresh.end(), [&](const std::string& line) {
            return line.rfind(fileName, 0) == 0;
        });
        if (!allNamed) {
            out_ << fileName << ":\n";
        }
        for (const std::string& line : fresh) {
            out_ << line << '\n';
            reported_.insert(line);
            ++tally_.errors;
        }
    }

    static std::filesystem::path TempRoot() {
        return std::filesystem::temp_directory_path() /
               fmt::format("dressup-content-check-{}", ::getpid());
    }
    // A fresh data folder for each file, so that what one file's components store is not seen
    // by the next.
    std::filesystem::path DataFolder() { return TempRoot() / std::to_string(nextDataFolder_++); }

    std::filesystem::path folder_;
    const platform::ClassRegistry& classes_;
    std::ostream& out_;
    std::unordered_set<std::string> reported_;
    Tally tally_;
    int nextDataFolder_ = 0;
};

}  // namespace

int CheckContent(const std::filesystem::path& folder, std::ostream& out) {
    platform::ClassRegistry classes;
    RegisterAllClasses(classes);
    return CheckContent(folder, classes, out);
}

int CheckContent(const std::filesystem::path& folder, const platform::ClassRegistry& classes,
                 std::ostream& out) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        out << fmt::format("Content check: {} is not a folder\n", folder.string());
        return 1;
    }
    platform::ContentFolder content(folder);
    std::vector<std::string> templates = content.TemplateKeys();
    std::vector<std::string> scenes = content.SceneNames();
    if (templates.empty() && scenes.empty()) {
        out << fmt::format(
            "Content check: {} holds no scenes (Scenes/*.json) and no templates "
            "(Templates/*.json)\n",
            folder.string());
        return 1;
    }
    Checker checker(folder, classes, out);
    // Templates first, so that a template's own problems are listed under its own file.
    for (const std::string& key : templates) {
        bool ok = checker.Check(platform::ContentFolder::TemplateFileName(key),
                                [&key](CheckWorld& world) { world.CreateTemplateCopy(key); });
        if (!ok) {
            return 1;
        }
    }
    for (const std::string& name : scenes) {
        bool ok = checker.Check(platform::ContentFolder::SceneFileName(name),
                                [&name](CheckWorld& world) { world.CreateScene(name); });
        if (!ok) {
            return 1;
        }
    }
    return checker.Finish(scenes.size(), templates.size());
}

}  // namespace app
