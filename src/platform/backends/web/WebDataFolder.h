#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace platform {

// The data folder of the web build lives in the browser's storage (IndexedDB, mounted by the
// page): what the game writes there goes to the storage as soon as a frame sees it written,
// so that a value the settings store reports saved survives a reload and a closed tab. A
// picture the game saves in the folder (an outfit saved to the gallery) is also offered to the
// player as a download of the same name, the web's stand-in for the phone's gallery.
class WebDataFolder {
public:
    explicit WebDataFolder(std::filesystem::path folder);

    // Once a frame: every few frames, stores what changed and offers the pictures written since
    // the last look. `now` makes it look at once (the page is going away).
    void Check(bool now = false);

private:
    struct Seen {
        uintmax_t size = 0;
        long long time = 0;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    std::map<std::string, Seen> Look() const;

    std::filesystem::path folder_;
    std::map<std::string, Seen> seen_;
    int framesToLook_ = 0;
};

}  // namespace platform
