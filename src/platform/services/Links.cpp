#include "platform/services/Links.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/TextCompare.h"
#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawnp gives the handler the
// game's own environment.
extern char** environ;

namespace platform {
namespace {

// The web, and the stores' own schemes of the store links the game holds.
constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "market", "amzn"};

constexpr size_t kLongestLoggedText = 300;

// The scheme of "<scheme>://...", or empty when the text does not start like that.
std::string_view SchemeOf(std::string_view link) {
    const size_t colon = link.find("://");
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    const std::string_view scheme = link.substr(0, colon);
    // The scheme has at least one character here, because a separator at position 0 was turned
    // away above. The cast is needed since isalpha is undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) {
        return {};
    }
    for (char c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') {
            return {};
        }
    }
    return scheme;
}

}  // namespace

std::string PrintableForLog(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The limit applies to the escaped output and is tested before each input byte, so one
        // last escape may run slightly past it: 299 characters plus "\x01" make 303. The number in
        // the suffix is the length of the input. Text that ends exactly at the limit gets no
        // suffix.
        if (out.size() >= kLongestLoggedText) {
            out += fmt::format("... ({} characters)", text.size());
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            // Bytes from 0x80 up are copied unchanged, which keeps UTF-8 text readable.
            out += static_cast<char>(c);
        }
    }
    return out;
}

Links::Links(Handler handler, std::string handlerProgram)
    : handler_(handler), handlerProgram_(std::move(handlerProgram)) {}

bool Links::IsAllowed(std::string_view link) {
    const std::string_view scheme = SchemeOf(link);
    for (std::string_view allowed : kAllowedSchemes) {
        if (!scheme.empty() && EqualIgnoringCase(scheme, allowed)) {
            return true;
        }
    }
    return false;
}

bool Links::Open(std::string_view link) {
    if (!IsAllowed(link)) {
        Log::ErrorF(
            "Refusing to open the link \"{}\": only http, https, market and amzn links are "
            "opened",
            PrintableForLog(link));
        return false;
    }
    Log::InfoF("Opening link {}", PrintableForLog(link));
    std::string owned(link);
    if (opener_) {
        if (!opener_(owned)) {
            return false;
        }
    } else if (handler_ == Handler::Desktop && !Launch(owned)) {
        return false;
    }
    opened_.push_back(std::move(owned));
    return true;
}

bool Links::Launch(const std::string& link) {
    // The link is one argument of its own; no shell ever sees it.
    std::string program = handlerProgram_;
    std::string argument = link;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The handler gets no input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::ErrorF("Cannot open the link \"{}\": the link handler {} could not be started: {}",
                    PrintableForLog(link), handlerProgram_, std::strerror(error));
        return false;
    }
    {
        std::lock_guard lock(running_->mutex);
        ++running_->count;
    }
    // The waiter is the only one that waits for this process, so its pid is never reaped
    // twice (after which it could name another process).
    std::thread([pid, running = running_] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard lock(running->mutex);
        --running->count;
        running->ended.notify_all();
    }).detach();
    return true;
}

void Links::WaitForHandlers() {
    std::unique_lock lock(running_->mutex);
    running_->ended.wait(lock, [this] { return running_->count == 0; });
}

bool Links::Open(const Component& asker, std::string_view link) {
    Links* links = asker.GetWorld().ServiceFor<Links>(asker);
    return links != nullptr && links->Open(link);
}

namespace {

// The links the game asked to open, in order (a headless run opens none for real); empty
// when the run has no links service.
std::optional<nlohmann::ordered_json> DumpLinksOpened(const World& world) {
    nlohmann::ordered_json links = nlohmann::ordered_json::array();
    if (const Links* service = world.OptionalService<Links>()) {
        for (const std::string& link : service->Opened()) {
            links.push_back(link);
        }
    }
    return links;
}

constexpr ServiceDumpSection kDumpSections[] = {
    {"linksOpened", ServiceDumpSection::Place::AfterObjects, &DumpLinksOpened},
};

}  // namespace

const ServiceScripting kLinksScripting = {{}, kDumpSections};

}  // namespace platform
