#include "platform/backends/web/WebDataFolder.h"

#include "platform/base/Log.h"
#include "platform/services/GalleryPlugin.h"

// WebPage.js
extern "C" {
void dressup_web_sync_data();
int dressup_web_download(const char* path, const char* name);
}

namespace platform {

WebDataFolder::WebDataFolder(std::filesystem::path folder)
    : folder_(std::move(folder)), seen_(Look()) {}

std::map<std::string, WebDataFolder::Seen> WebDataFolder::Look() const {
    std::map<std::string, Seen> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        Seen seen;
        seen.size = it->file_size(ec);
        seen.time = it->last_write_time(ec).time_since_epoch().count();
        files[it->path().lexically_relative(folder_).string()] = seen;
    }
    return files;
}

void WebDataFolder::Check(bool now) {
    // A look lists the folder through the page's file system; six times a second keeps a save
    // in the browser's storage within a sixth of a second of its writing, at little cost.
    if (!now && --framesToLook_ > 0) {
        return;
    }
    framesToLook_ = 10;
    std::map<std::string, Seen> files = Look();
    if (files == seen_) {
        return;
    }
    for (const auto& [name, seen] : files) {
        const auto before = seen_.find(name);
        const bool written = before == seen_.end() || !(before->second == seen);
        const std::filesystem::path path = folder_ / name;
        // Only whole pictures of the folder itself: the game writes its saved pictures there.
        if (written && path.extension() == ".png" && path.parent_path() == folder_ &&
            GalleryPlugin::IsCompletePng(path)) {
            const std::string file = path.filename().string();
            if (dressup_web_download(path.c_str(), file.c_str()) != 0) {
                Log::InfoF("Offered the picture {} as a download", file);
            }
        }
    }
    seen_ = std::move(files);
    dressup_web_sync_data();
}

}  // namespace platform
