/*
 * Loads the window library at run time and hands out the platform object its entry function
 * returns. Results are kept per path for the life of the process, failures included, so a library
 * that failed once is not tried again.
 */
#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/backends/desktop/DesktopLibrary.h"

namespace platform {
namespace {

// On Linux this link names the running executable. If it cannot be read, the bare file name is
// returned, which LoadLibrary then resolves against the working directory.
std::filesystem::path BesideTheProgram() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path(DesktopLibrary::kLibraryName)
                  : program.parent_path() / DesktopLibrary::kLibraryName;
}

struct Loaded {
    DesktopLibrary* platform = nullptr;
    std::string problem;
};

Loaded LoadLibrary(const std::filesystem::path& library) {
    // A path with a slash: the loader opens that file only, whatever the environment says.
    const std::filesystem::path file = std::filesystem::absolute(library);
    // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails here and
    // not in the middle of a run.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* why = dlerror();
        return {nullptr, "the window library cannot be loaded (" +
                             std::string(why != nullptr ? why : file.string()) + ")"};
    }
    using Entry = DesktopLibrary* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, DesktopLibrary::kEntryPoint));
    if (entry == nullptr) {
        return {nullptr,
                "the window library " + file.string() + " has no " + DesktopLibrary::kEntryPoint};
    }
    return {entry(), {}};
}

}  // namespace

DesktopLibrary* DesktopLibrary::Load(const std::filesystem::path& library, std::string& problem) {
    // Each library is loaded once; what it answered the first time it answers again.
    static std::mutex guard;
    static std::map<std::filesystem::path, Loaded> loaded;
    const std::filesystem::path file = library.empty() ? BesideTheProgram() : library;
    // Held through the load itself, so two threads asking for the same path at once cannot both
    // load it.
    std::lock_guard<std::mutex> lock(guard);
    auto found = loaded.find(file);
    if (found == loaded.end()) {
        found = loaded.emplace(file, LoadLibrary(file)).first;
    }
    // Written on success too, which clears any text the caller's string held before.
    problem = found->second.problem;
    return found->second.platform;
}

}  // namespace platform
