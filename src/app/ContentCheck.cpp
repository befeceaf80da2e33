#include "app/ContentCheck.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/GameHost.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace app {
namespace {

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
    Checker(const std::filesystem::path& folder, const ExtraClasses& extraClasses,
            std::ostream& out)
        : folder_(folder), extraClasses_(extraClasses), out_(out) {}

    // Loads and creates one file's objects in a fresh world and reports the error lines they
    // log; false when no world could be set up for it.
    template <typename Create>
    bool Check(const std::string& fileName, Create&& create) {
        // A run set up as the game sets up its own, minus the window.
        HostOptions options;
        options.contentDir = folder_;
        options.dataDir = DataFolder();
        options.registerExtraClasses = extraClasses_;
        std::vector<std::string> errors;
        {
            // Collects the file's lines and keeps them off stderr; they are printed below.
            platform::LogCapture capture;
            {
                std::unique_ptr<GameHost> host = GameHost::Create(options);
                if (!host) {
                    const std::vector<std::string> lines = capture.Errors();
                    out_ << fmt::format("Content check: cannot set up a data folder: {}\n",
                                        lines.empty() ? std::string("unknown") : lines.back());
                    return false;
                }
                create(*host);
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
    ExtraClasses extraClasses_;
    std::ostream& out_;
    std::unordered_set<std::string> reported_;
    Tally tally_;
    int nextDataFolder_ = 0;
};

}  // namespace

int CheckContent(const std::filesystem::path& folder, std::ostream& out,
                 const ExtraClasses& extraClasses) {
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
    Checker checker(folder, extraClasses, out);
    // Templates first, so that a template's own problems are listed under its own file.
    for (const std::string& key : templates) {
        bool ok =
            checker.Check(platform::ContentFolder::TemplateFileName(key), [&key](GameHost& host) {
                if (platform::Ref<platform::GameObject> root = host.Content().LoadTemplate(key)) {
                    host.World().Instantiate(*root);
                }
            });
        if (!ok) {
            return 1;
        }
    }
    for (const std::string& name : scenes) {
        bool ok = checker.Check(platform::ContentFolder::SceneFileName(name),
                                [&name](GameHost& host) { host.World().LoadSceneNow(name); });
        if (!ok) {
            return 1;
        }
    }
    return checker.Finish(scenes.size(), templates.size());
}

}  // namespace app
