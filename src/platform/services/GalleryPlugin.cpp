/*
 * Keeps a phone-style photo gallery as a JSON list of paths on disk and answers calls made to it
 * by class and method name. A call goes from the AndroidPlugin handle to the plugin found in the
 * world, through any scripted false answers, then the file checks, and ends in Register, which
 * reads the list, appends the path and replaces the file. The list isn't cached in memory:
 * registering and listing both read the file afresh. The script command at the end changes just
 * the counters that force false answers.
 */
#include "platform/services/GalleryPlugin.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/Log.h"
#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/settings/SettingsFolderIo.h"

namespace platform {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The closing chunk of every PNG file: length 0, type "IEND", its checksum.
constexpr std::array<uint8_t, 12> kPngEnd = {0,   0,   0,    0,    'I',  'E',
                                             'N', 'D', 0xae, 0x42, 0x60, 0x82};

// The list of pictures in the gallery file; nothing, with the reason in `unusable`, when the
// file is one the plugin never reads or replaces (a folder, a FIFO, a device, one it may not
// read). It is read as the settings store reads its own: without blocking, and never past the
// limit.
std::optional<nlohmann::json> ReadGallery(const std::filesystem::path& file,
                                          std::string& unusable) {
    const settings_io::ReadResult read =
        settings_io::ReadBounded(AT_FDCWD, file.c_str(), GalleryPlugin::kMaximumFileBytes);
    switch (read.status) {
        // No file yet is an empty gallery, not a problem; the first registration creates it.
        case settings_io::ReadStatus::Missing:
            return nlohmann::json::array();
        case settings_io::ReadStatus::NotRegular:
            unusable = fmt::format("{} is not a regular file", file.string());
            return std::nullopt;
        case settings_io::ReadStatus::Failed:
            unusable = fmt::format("{} cannot be read ({})", file.string(),
                                   settings_io::ErrnoText(read.errorNumber));
            return std::nullopt;
        // Too large counts as damage, not as unusable: the caller gets an empty list, so the next
        // successful registration replaces the file.
        case settings_io::ReadStatus::TooLarge:
            Log::ErrorF(
                "Gallery: {} is damaged (larger than {} bytes, so it was not read); starting a "
                "new gallery",
                file.string(), GalleryPlugin::kMaximumFileBytes);
            return nlohmann::json::array();
        case settings_io::ReadStatus::Ok:
            break;
    }
    // With exceptions turned off, text that isn't JSON comes back as a discarded value instead of
    // throwing.
    nlohmann::json document = nlohmann::json::parse(read.text, nullptr, false);
    // The order matters: looking up a text key in something other than an object or null throws,
    // so is_object comes first. When the key is missing, operator[] inserts a null, which fails
    // is_array and so counts as damage too.
    if (document.is_discarded() || !document.is_object() || !document["pictures"].is_array()) {
        Log::ErrorF("Gallery: {} is damaged; starting a new gallery", file.string());
        return nlohmann::json::array();
    }
    return document["pictures"];
}

// Replaces the gallery file whole, so that a crash leaves the old or the new list.
bool WriteGallery(const std::filesystem::path& file, const nlohmann::json& pictures,
                  std::string& problem) {
    const std::string text = nlohmann::json{{"format", 1}, {"pictures", pictures}}.dump(2) + "\n";
    // Checked before the disk is touched. A file over the limit would be taken for damaged at the
    // next read and the whole list dropped, so the addition is refused and the old file stays.
    // Exactly the limit is still accepted.
    if (text.size() > GalleryPlugin::kMaximumFileBytes) {
        problem = fmt::format("{} would pass its limit of {} bytes", file.string(),
                              GalleryPlugin::kMaximumFileBytes);
        return false;
    }
    // The temporary file sits in the same folder as the real one, because a rename can replace a
    // file in one step only within one file system.
    const std::filesystem::path temporary = file.string() + ".tmp";
    // A leftover of any kind goes first: writing into a FIFO would wait for a reader for ever.
    settings_io::RemoveIfPresent(AT_FDCWD, temporary.c_str());
    if (const int errorNumber = settings_io::WriteSynced(AT_FDCWD, temporary.c_str(), text)) {
        problem = fmt::format("cannot write {} ({})", temporary.string(),
                              settings_io::ErrnoText(errorNumber));
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        problem = "cannot replace " + file.string() + ": " + error.message();
        // Reuses `error`, so the message above has to be built before this call overwrites it.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

GalleryPlugin::GalleryPlugin(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

bool GalleryPlugin::IsCompletePng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::array<uint8_t, 8> head{};
    std::array<uint8_t, 12> tail{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A file shorter than eight bytes makes the read fail, and is refused here before the seek.
    if (!in || head != kPngSignature) {
        return false;
    }
    // Seeks back twelve bytes from the end. In a file of ten bytes that would land before the
    // start, so the stream fails and the result is false.
    in.seekg(-std::streamoff(tail.size()), std::ios::end);
    in.read(reinterpret_cast<char*>(tail.data()), tail.size());
    return in && tail == kPngEnd;
}

bool GalleryPlugin::AddImageToGallery(std::string_view absolutePath) {
    // Counted before anything else, so forced false answers and refused paths are calls too.
    ++calls_;
    if (alwaysFalse_) {
        return false;
    }
    // Each forced answer uses up one of the count without looking at the file: after a count of 3,
    // three calls answer false (leaving 2, 1, 0) and the fourth is judged by its file.
    if (falseAnswersLeft_ > 0) {
        --falseAnswersLeft_;
        return false;
    }
    const std::string path(absolutePath);
    if (!std::filesystem::path(path).is_absolute() || !IsCompletePng(path)) {
        return false;
    }
    return Register(path);
}

bool GalleryPlugin::Register(const std::string& path) {
    std::string problem;
    std::optional<nlohmann::json> pictures = ReadGallery(GalleryFile(), problem);
    // A path already listed is a success without a write, which keeps each path in the list once
    // when the same picture is added again. The comparison is of the exact text, so two spellings
    // of one path are two entries.
    if (pictures && std::find(pictures->begin(), pictures->end(), path) != pictures->end()) {
        problemReported_.clear();
        return true;
    }
    if (pictures) {
        pictures->push_back(path);
    }
    // Either step may have failed, and both leave their reason in `problem`. The null test comes
    // first, since without a list there is nothing to write.
    if (!pictures || !WriteGallery(GalleryFile(), *pictures, problem)) {
        // The game asks again every half second: the same problem is one line.
        if (problem != problemReported_) {
            Log::ErrorF("Gallery: cannot register {}: {}", path, problem);
            problemReported_ = problem;
        }
        return false;
    }
    // Forgetting the last problem after a success lets the same one be logged again if it returns
    // later.
    problemReported_.clear();
    Log::InfoF("Gallery: added {}", path);
    return true;
}

void GalleryPlugin::AnswerFalseTimes(int count) {
    // A negative count becomes 0, which means normal answers. The permanent flag has to be cleared
    // as well, because AddImageToGallery tests it before the count.
    falseAnswersLeft_ = std::max(0, count);
    alwaysFalse_ = false;
}

void GalleryPlugin::AnswerFalseAlways() {
    alwaysFalse_ = true;
}

void GalleryPlugin::AnswerNormally() {
    falseAnswersLeft_ = 0;
    alwaysFalse_ = false;
}

std::vector<std::string> GalleryPlugin::Pictures() const {
    std::vector<std::string> out;
    std::string unusable;
    // An unusable file gives an empty list here and its reason is dropped. value_or returns the
    // list by value, which the loop keeps alive; a reference into the temporary optional would
    // dangle.
    for (const nlohmann::json& picture :
         ReadGallery(GalleryFile(), unusable).value_or(nlohmann::json::array())) {
        if (picture.is_string()) {
            out.push_back(picture.get<std::string>());
        }
    }
    return out;
}

// ---- the Android side's classes -------------------------------------------------------------

std::optional<AndroidPlugin> AndroidPlugin::Open(const World& world, std::string_view className,
                                                 std::string* problem) {
    // `problem` is written without a null test, here and in CallStaticBool, so callers must pass a
    // real string.
    if (DeviceIdentity::PlatformOf(world) != DevicePlatform::Android) {
        *problem = fmt::format("there are no Android classes on {}",
                               DevicePlatformName(DeviceIdentity::PlatformOf(world)));
        return std::nullopt;
    }
    // A wrong name and a world without the plugin give the same message: to the caller, the class
    // doesn't exist either way.
    if (className != GalleryPlugin::kClassName ||
        world.OptionalService<GalleryPlugin>() == nullptr) {
        *problem = fmt::format("the app has no Android class {}", className);
        return std::nullopt;
    }
    return AndroidPlugin(world, std::string(className));
}

std::optional<bool> AndroidPlugin::CallStaticBool(std::string_view method,
                                                  std::string_view argument,
                                                  std::string* problem) const {
    GalleryPlugin* gallery = world_->OptionalService<GalleryPlugin>();
    if (gallery == nullptr) {
        *problem = fmt::format("the Android class {} is gone", className_);
        return std::nullopt;
    }
    if (method != GalleryPlugin::kAddImageToGallery) {
        *problem = fmt::format(
            "the Android class {} has no static method {}(String) returning "
            "boolean",
            className_, method);
        return std::nullopt;
    }
    // A false from here is the plugin's own answer, while an empty optional means that the method
    // was not called at all.
    return gallery->AddImageToGallery(argument);
}

namespace {

// gallery-plugin normal | never | false N
std::string CheckGalleryAnswers(const ScriptArguments& arguments) {
    const std::string& mode = arguments[0];
    if (mode == "false" && arguments.size() == 2) {
        int count = 0;
        const std::string& text = arguments[1];
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // The whole text must be the number: "3x" stops before its end, "0" is below 1, and a
        // value too big for an int sets the error. All three are refused.
        if (error != std::errc() || end != text.data() + text.size() || count < 1) {
            return fmt::format("\"{}\" is not a whole number of answers above 0", text);
        }
        return {};
    }
    if ((mode == "normal" || mode == "never") && arguments.size() == 1) {
        return {};
    }
    return "expected normal, never, or false and a number of answers";
}

ServiceCommandOutcome RunGalleryAnswers(World& world, const ScriptArguments& arguments) {
    GalleryPlugin* gallery = world.OptionalService<GalleryPlugin>();
    if (gallery == nullptr) {
        return {"this run has no Android gallery plugin"};
    }
    if (arguments[0] == "false") {
        // std::stoi throws on bad text, so this relies on CheckGalleryAnswers having accepted the
        // argument first.
        gallery->AnswerFalseTimes(std::stoi(arguments[1]));
    } else if (arguments[0] == "never") {
        gallery->AnswerFalseAlways();
    } else {
        gallery->AnswerNormally();
    }
    return {};
}

constexpr ServiceScriptCommand kCommands[] = {
    {"gallery-plugin", "gallery-plugin normal|never|false N", 1, 2, &CheckGalleryAnswers,
     &RunGalleryAnswers},
};

}  // namespace

const ServiceScripting kGalleryPluginScripting = {kCommands, {}};

}  // namespace platform
