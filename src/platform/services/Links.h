#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ServiceScripting;

class Component;

// Opens links (a store page, a web page) the way a phone hands them to the store app or the
// browser. Its promises:
//
// - Only links of the schemes the game uses are opened: "http://", "https://", and the stores'
//   own "market://" and "amzn://" (the scheme in any case). Anything else (javascript:, file:,
//   data:, a link without a scheme, an empty text) is refused with one error line that names it.
// - The link never goes through a shell: it is the one argument of the desktop's link handler
//   (xdg-open), started as a process of its own, so quotes, spaces and semicolons in a link are
//   just characters of it.
// - Opening returns at once and the game does not learn what the handler did. A handler that
//   cannot be started is one error line. A handler is reaped as soon as it ends, by a thread
//   that waits for it alone, so that no ended handler lingers as a zombie.
// - Every link opened is logged as "Opening link <link>" and kept in Opened() (the scene dump
//   lists them). A log-only service (headless runs, tests) opens nothing beyond that.
//
// The game host attaches one to its world.
class Links {
public:
    enum class Handler {
        Desktop,  // start the desktop's link handler
        LogOnly,  // log and record only
    };

    explicit Links(Handler handler, std::string handlerProgram = "xdg-open");
    // A handler still running is left to finish on its own; its waiter reaps it then.
    ~Links() = default;
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;

    // A platform that opens links itself (the web page, in a new tab) instead of through the
    // desktop's handler: it is handed every allowed link and answers whether it opened it.
    using Opener = std::function<bool(const std::string& link)>;
    void SetOpener(Opener opener) { opener_ = std::move(opener); }

    // Opens `link`; false when it was refused or its handler could not be started.
    bool Open(std::string_view link);

    // Every link opened so far (refused ones are not), in order.
    const std::vector<std::string>& Opened() const { return opened_; }

    // Whether `link` has one of the schemes this service opens.
    static bool IsAllowed(std::string_view link);

    // Waits until every handler started so far has ended (for tests and a clean exit).
    void WaitForHandlers();

    // Opens `link` with the service attached to the asker's world; without one, one error line
    // (once per asking component) names the service, and nothing is opened.
    static bool Open(const Component& asker, std::string_view link);

private:
    // How many handlers are still running; shared with their waiters, which may outlive the
    // service.
    struct Running {
        std::mutex mutex;
        std::condition_variable ended;
        int count = 0;
    };

    bool Launch(const std::string& link);

    Handler handler_;
    std::string handlerProgram_;
    Opener opener_;
    std::vector<std::string> opened_;
    std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

// `text` for one log line: control characters written as escapes (\n, \x01), and a long text
// cut short, so that a link fetched from the web cannot break or flood the log.
std::string PrintableForLog(std::string_view text);

// The links' section of the scene dump: linksOpened (docs/automation.md).
extern const ServiceScripting kLinksScripting;

}  // namespace platform
