// A web page starts no processes: its C library has no posix_spawnp, which the desktop's link
// handler uses. The page opens links itself (Links::SetOpener), so this is never reached; it
// fails as a system without processes would.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}
