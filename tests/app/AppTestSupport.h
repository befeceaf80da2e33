#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace app::testing {

// The test content folders under tests/app/data.
inline std::filesystem::path TestData(const std::string& folder) {
    return std::filesystem::path(APP_TEST_DATA) / folder;
}

// The shared temporary folder, under this suite's name.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("dressup-app-test") {}
};

inline std::string ReadText(const std::filesystem::path& file) {
    return testsupport::ReadFile(file);
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadText(file));
}

}  // namespace app::testing
