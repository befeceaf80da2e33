// The folders depend one way, in the rows of cmake/Folders.cmake: a file includes only headers
// of its own folder or of folders of earlier rows, and only the backends and the app include
// SDL. The table in docs/conventions.md describes the same rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Root directory supplied by the build as a macro. Both the table and the scanned sources are
// reached from it.
const fs::path kSource = DRESSUP_SOURCE_DIR;

// The folders of each row, in order.
using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// The rows of cmake/Folders.cmake, as the build passes them.
Rows ReadFolderList() {
    Rows rows;
    for (const std::string& row : Split(DRESSUP_LAYERS, '|')) {
        rows.push_back(Split(row, ' '));
    }
    return rows;
}

// The folder column of the table between the layer markers of docs/conventions.md, with each
// row's number.
std::vector<std::pair<int, std::vector<std::string>>> ReadLayerTable() {
    std::ifstream in(kSource / "docs" / "conventions.md");
    std::vector<std::pair<int, std::vector<std::string>>> rows;
    std::string line;
    bool inTable = false;
    const std::regex row(R"(^\|\s*(\d+)\s*\|\s*([^|]+)\|)");
    while (std::getline(in, line)) {
        if (line == "<!-- layers -->") {
            inTable = true;
        } else if (line == "<!-- /layers -->") {
            break;
        } else if (std::smatch m; inTable && std::regex_search(line, m, row)) {
            rows.emplace_back(std::stoi(m[1].str()), Split(m[2].str(), ','));
        }
    }
    return rows;
}

// Folder (relative to src/) -> row, from the folder list.
std::map<std::string, int> ReadLayers() {
    std::map<std::string, int> rows;
    const Rows list = ReadFolderList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (const std::string& folder : list[i]) {
            rows[folder] = static_cast<int>(i) + 1;
        }
    }
    return rows;
}

// The table's folder that holds `relative` (a path below src/), by longest prefix; empty when
// none does.
std::string FolderOf(const std::string& relative, const std::map<std::string, int>& rows) {
    std::string best;
    for (const auto& [folder, row] : rows) {
        // rfind at position 0 is a starts-with test, and the added slash keeps "locks" from
        // claiming "locksmith/X.h". With both "platform" and "platform/ui" listed,
        // "platform/ui/Button.h" goes to the longer one.
        if (relative.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) {
            best = folder;
        }
    }
    return best;
}

TEST(Layers, TheConventionsTableHasTheRowsOfTheFolderList) {
    const Rows list = ReadFolderList();
    ASSERT_GE(list.size(), 10u) << "the build passed no folder list";
    const auto table = ReadLayerTable();
    ASSERT_FALSE(table.empty()) << "the layer table in docs/conventions.md was not found";
    Rows tableFolders;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].first, static_cast<int>(i) + 1) << "rows are numbered from 1 in order";
        tableFolders.push_back(table[i].second);
    }
    EXPECT_EQ(tableFolders, list)
        << "the folder column of docs/conventions.md differs from cmake/Folders.cmake";
}

TEST(Layers, TheTableNamesEveryFolderOnce) {
    const std::map<std::string, int> rows = ReadLayers();
    ASSERT_GE(rows.size(), 10u) << "the build passed no folder list";
    std::vector<std::string> unlisted;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / "src")) {
        if (entry.is_regular_file() && entry.path().filename() != "CMakeLists.txt") {
            const std::string relative = fs::relative(entry.path(), kSource / "src").string();
            if (FolderOf(relative, rows).empty()) {
                unlisted.push_back(relative);
            }
        }
    }
    EXPECT_THAT(unlisted, ::testing::IsEmpty())
        << "files in folders that cmake/Folders.cmake does not list";
}

TEST(Layers, NoIncludePointsToALaterFolderAndOnlyBackendsAndTheAppIncludeSdl) {
    const std::map<std::string, int> rows = ReadLayers();
    ASSERT_FALSE(rows.empty());
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> violations;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / "src")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string relative = fs::relative(entry.path(), kSource / "src").string();
        const std::string folder = FolderOf(relative, rows);
        if (folder.empty()) {
            continue;  // the test above names it
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) {
                continue;
            }
            const std::string target = m[2].str();
            const std::string where = "src/" + relative + ":" + std::to_string(number) + ": ";
            if (m[1] == "<") {
                if (target.rfind("SDL", 0) == 0 && folder != "platform/backends" &&
                    folder != "app") {
                    violations.push_back(where +
                                         "includes SDL (only the backends and the app may)");
                }
                continue;
            }
            const std::string targetFolder = FolderOf(target, rows);
            if (targetFolder.empty() || targetFolder == folder) {
                continue;  // a header of its own folder, or a test's own
            }
            if (rows.at(targetFolder) >= rows.at(folder)) {
                violations.push_back(where + "includes " + target + ", but " + targetFolder +
                                     " (row " + std::to_string(rows.at(targetFolder)) +
                                     ") does not come before " + folder + " (row " +
                                     std::to_string(rows.at(folder)) + ")");
            }
        }
    }
    EXPECT_THAT(violations, ::testing::IsEmpty());
}

}  // namespace
