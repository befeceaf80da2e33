#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where a content folder keeps its files:
//
//   <root>/Scenes/<scene name>.json
//   <root>/Templates/<template key>.json
//   <root>/Resources/<resource key>.<extension>
//
// Names and keys are checked with ProblemWithContentKey before they become paths.
class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ScenePath(std::string_view sceneName) const;
    std::filesystem::path TemplatePath(std::string_view templateKey) const;

    // How files are named in log lines: relative to the root ("Scenes/Main.json").
    static std::string SceneFileName(std::string_view sceneName);
    static std::string TemplateFileName(std::string_view templateKey);

    // Every scene name and template key present, sorted; for the content checker.
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateKeys() const;

private:
    std::filesystem::path root_;
};

}  // namespace platform
