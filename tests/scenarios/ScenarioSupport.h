#pragma once

// What a scenario test needs to play the demo headless and look at what it showed: a temporary
// folder, the app run on a script, the scene dump and the screenshots.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/App.h"
#include "app/AppOptions.h"
#include "platform/content/PngDecoder.h"

namespace scenario {

namespace fs = std::filesystem;

// The shared temporary folder, under this suite's name.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("dressup-scenario") {}
};

inline std::string ReadText(const fs::path& file) {
    return testsupport::ReadFile(file);
}

// Runs the app headless on the demo content with `script`, where $OUT stands for `out`, the
// data folder `data` and `extraArguments` after the others; the log goes to out/run.log.
inline int RunDemoWithData(std::string script, const fs::path& out, const fs::path& data,
                           const std::vector<std::string>& extraArguments = {}) {
    for (size_t at; (at = script.find("$OUT")) != std::string::npos;) {
        script.replace(at, 4, out.string());
    }
    const fs::path scriptFile = out / "demo.script";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> arguments = {
        "dressup",     "--headless", "--content",         DEMO_CONTENT, "--data-dir",
        data.string(), "--script",   scriptFile.string(), "--log",      (out / "run.log").string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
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

// The same with the data folder out/data.
inline int RunDemo(const std::string& script, const fs::path& out,
                   const std::vector<std::string>& extraArguments = {}) {
    return RunDemoWithData(script, out, out / "data", extraArguments);
}

// The object at `path` ("Canvas/TopBar/BtnBlur") of a dump's object list, or null.
inline const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const nlohmann::json& o : objects) {
        if (o["name"] == head) {
            return slash == std::string::npos ? &o
                                              : FindObject(o["children"], path.substr(slash + 1));
        }
    }
    return nullptr;
}

// The first object named `name` anywhere in the list, depth first, or null.
inline const nlohmann::json* FindAnywhere(const nlohmann::json& objects, const std::string& name) {
    for (const nlohmann::json& o : objects) {
        if (o["name"] == name) {
            return &o;
        }
        if (const nlohmann::json* found = FindAnywhere(o["children"], name)) {
            return found;
        }
    }
    return nullptr;
}

// The component of that class on a dumped object, or null.
inline const nlohmann::json* ComponentOf(const nlohmann::json& object, const std::string& cls) {
    for (const nlohmann::json& c : object["components"]) {
        if (c["class"] == cls) {
            return &c;
        }
    }
    return nullptr;
}

// The value of a field of the first component of class `cls` on the object at `path` of a
// dump, or a text that says what is missing.
inline nlohmann::json FieldOf(const nlohmann::json& dump, const std::string& path,
                              const std::string& cls, const std::string& field) {
    const nlohmann::json* object = FindObject(dump["objects"], path);
    if (object == nullptr) {
        return "no object " + path;
    }
    const nlohmann::json* component = ComponentOf(*object, cls);
    if (component == nullptr) {
        return "no " + cls + " on " + path;
    }
    return (*component)["fields"][field]["value"];
}

// The asset of the sprite that the Image on the object at `path` shows.
inline nlohmann::json SpriteOf(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json sprite = FieldOf(dump, path, "Image", "sprite");
    return sprite.is_object() ? sprite["asset"] : sprite;
}

inline platform::DecodedImage ReadPng(const fs::path& file) {
    const std::string bytes = ReadText(file);
    platform::DecodedImage image;
    std::string problem;
    EXPECT_TRUE(platform::DecodePng(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), image, problem))
        << file << ": " << problem;
    return image;
}

using Rgb = std::array<double, 3>;

// Mean colour of a square of the picture around (x, y), y from the top.
inline Rgb MeanColour(const platform::DecodedImage& image, int x, int y, int half) {
    Rgb sum{};
    int n = 0;
    for (int py = y - half; py <= y + half; ++py) {
        for (int px = x - half; px <= x + half; ++px) {
            const uint8_t* p = &image.rgba[(size_t(py) * image.width + px) * 4];
            for (int c = 0; c < 3; ++c) {
                sum[c] += p[c];
            }
            ++n;
        }
    }
    for (double& s : sum) {
        s /= n;
    }
    return sum;
}

inline double Distance(const Rgb& a, const Rgb& b) {
    double d = 0;
    for (int c = 0; c < 3; ++c) {
        d += (a[c] - b[c]) * (a[c] - b[c]);
    }
    return std::sqrt(d);
}

// The pixel at (x, y), y from the top.
inline std::array<int, 3> Pixel(const platform::DecodedImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Pixels of the rectangle [x0, x1) x [y0, y1) (y from the top) that are exactly white.
inline int CountWhite(const platform::DecodedImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            n += p[0] == 255 && p[1] == 255 && p[2] == 255;
        }
    }
    return n;
}

// The most frequent opaque colour of a picture (the skin of a doll, the hair of a hair item).
inline Rgb DominantColour(const platform::DecodedImage& image) {
    std::map<std::array<int, 3>, int> counts;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        if (image.rgba[i + 3] == 255) {
            ++counts[{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]}];
        }
    }
    std::array<int, 3> best{};
    int most = 0;
    for (const auto& [colour, n] : counts) {
        if (n > most) {
            most = n;
            best = colour;
        }
    }
    return {double(best[0]), double(best[1]), double(best[2])};
}

// The rectangle [x0, x1) x [y0, y1) of a picture, y from the top.
struct Region {
    int x0, y0, x1, y1;
};

// Pixels of the region within `tolerance` of `colour`.
inline int CountNear(const platform::DecodedImage& image, const Rgb& colour, double tolerance,
                     Region r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            n += Distance({double(p[0]), double(p[1]), double(p[2])}, colour) <= tolerance;
        }
    }
    return n;
}

// The rows of the region that hold a pixel within `tolerance` of `colour`: the first and one
// past the last, or {-1, -1} when none does.
inline std::array<int, 2> RowsNear(const platform::DecodedImage& image, const Rgb& colour,
                                   double tolerance, Region r) {
    std::array<int, 2> rows = {-1, -1};
    for (int y = r.y0; y < r.y1; ++y) {
        if (CountNear(image, colour, tolerance, {r.x0, y, r.x1, y + 1}) > 0) {
            rows[0] = rows[0] < 0 ? y : rows[0];
            rows[1] = y + 1;
        }
    }
    return rows;
}

// How sharp the region is: the mean difference between horizontal neighbours, over the three
// channels. A blur lowers it.
inline double Sharpness(const platform::DecodedImage& image, Region r) {
    double sum = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x + 1 < r.x1; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(int(p[c]) - int(p[c + 4]));
            }
            ++n;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

// How many lines of the text contain `fragment`.
inline int CountLines(const std::string& text, const std::string& fragment) {
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        n += line.find(fragment) != std::string::npos;
    }
    return n;
}

}  // namespace scenario
