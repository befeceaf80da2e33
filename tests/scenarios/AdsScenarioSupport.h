#pragma once

// What the advertising and item-lock scenarios share: a folder per run, and a headless run of
// the bundled demo on the Android device with an automation script.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "platform/content/PngDecoder.h"

namespace adscenario {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() / ("dressup-ads-scenario-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

inline std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the demo on Android with `script` ($OUT is `out`) and the data folder `data`.
inline int Play(std::string script, const fs::path& out, const fs::path& data,
                std::vector<std::string> extra = {}) {
    for (size_t at; (at = script.find("$OUT")) != std::string::npos;) {
        script.replace(at, 4, out.string());
    }
    const fs::path scriptFile = out / "ads.script";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> arguments = {
        "dressup",     "--headless", "--content",         DEMO_CONTENT, "--data-dir",
        data.string(), "--script",   scriptFile.string(), "--log",      (out / "run.log").string(),
        "--platform",  "android"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    app::AppOptions options;
    if (auto exitCode = app::ParseCommandLine(int(argv.size()), argv.data(), options)) {
        return *exitCode;
    }
    return app::RunApp(options);
}

inline platform::DecodedImage Png(const fs::path& file) {
    std::string bytes = Read(file);
    platform::DecodedImage image;
    std::string problem;
    EXPECT_TRUE(platform::DecodePng(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), image, problem))
        << file << ": " << problem;
    return image;
}

// The pixel at (x, y), y from the top.
inline std::array<int, 3> Pixel(const platform::DecodedImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The object at `path` ("Canvas/TopBar/BtnBlur") of a scene dump, or null.
inline const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& path) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const nlohmann::json& o : objects) {
        if (o["name"] == head) {
            return slash == std::string::npos ? &o
                                              : FindObject(o["children"], path.substr(slash + 1));
        }
    }
    return nullptr;
}

// The value of a field of the first component of class `cls` on the object at `path`.
inline nlohmann::json FieldOf(const nlohmann::json& dump, const std::string& path,
                              const std::string& cls, const std::string& field) {
    const nlohmann::json* object = FindObject(dump["objects"], path);
    if (object == nullptr) {
        return "no object " + path;
    }
    for (const nlohmann::json& c : (*object)["components"]) {
        if (c["class"] == cls) {
            return c["fields"][field]["value"];
        }
    }
    return "no " + cls + " on " + path;
}

}  // namespace adscenario
