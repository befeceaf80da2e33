// The folders depend one way, in the rows of the table in docs/conventions.md: a file includes
// only headers of its own folder or of folders of earlier rows, and only the backends and the
// app include SDL.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Root directory supplied by the build as a macro. Both the table and the scanned sources are
// reached from it.
const fs::path kSource = DRESSUP_SOURCE_DIR;

// Folder (relative to src/) -> row, read from the table between the layer markers.
std::map<std::string, int> ReadLayerTable() {
    // If the file cannot be opened, the first getline fails and the map comes back empty, so each
    // test checks the map before relying on it.
    std::ifstream in(kSource / "docs" / "conventions.md");
    std::map<std::string, int> rows;
    std::string line;
    bool inTable = false;
    // Takes the row number and the folder cell. A heading or separator line has no number in its
    // first cell and is passed over. For example, "| 3 | ads, locks |" gives 3 and "ads, locks ",
    // which is split at the commas and trimmed below.
    const std::regex row(R"(^\|\s*(\d+)\s*\|\s*([^|]+)\|)");
    while (std::getline(in, line)) {
        if (line == "<!-- layers -->") {
            inTable = true;
        } else if (line == "<!-- /layers -->") {
            break;
        } else if (std::smatch m; inTable && std::regex_search(line, m, row)) {
            std::stringstream folders(m[2].str());
            std::string folder;
            while (std::getline(folders, folder, ',')) {
                folder.erase(0, folder.find_first_not_of(' '));
                folder.erase(folder.find_last_not_of(' ') + 1);
                rows[folder] = std::stoi(m[1].str());
            }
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

TEST(Layers, TheTableNamesEveryFolderOnce) {
    const std::map<std::string, int> rows = ReadLayerTable();
    // A missing file or opening marker gives an empty map, which would otherwise report each
    // source file as unlisted.
    ASSERT_GE(rows.size(), 10u) << "the layer table in docs/conventions.md was not found";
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
        << "files in folders the layer table of docs/conventions.md does not list";
}

TEST(Layers, NoIncludePointsToALaterFolderAndOnlyBackendsAndTheAppIncludeSdl) {
    const std::map<std::string, int> rows = ReadLayerTable();
    // Without rows each file would be skipped for having no folder, and the test would pass
    // without checking anything.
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
        // The count goes up in the loop header, so lines passed over by continue still count and
        // the reported number matches the file.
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
            // Quoted paths are looked up as if relative to src/, like the files themselves. One
            // that starts with no listed folder is left alone.
            const std::string targetFolder = FolderOf(target, rows);
            if (targetFolder.empty() || targetFolder == folder) {
                continue;  // a header of its own folder, or a test's own
            }
            // Equal rows are a violation too: two folders of row 4 may not include each other.
            // at() cannot throw here, since both names came out of this same map.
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
