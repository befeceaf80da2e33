// The link service: which links it opens, how it hands them to the link handler, and what it
// logs.

#include "platform/services/Links.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

namespace fs = std::filesystem;
using platform::Links;
using platform::LogCapture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testsupport::ReadFile;

TEST(LinksTest, OnlyWebAndStoreLinksAreOpenedAndEveryOtherOneIsOneErrorLine) {
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.tarnwick.dressupstudio", true},
        {"http://www.amazon.com/gp/mas/dl/android?p=com.tarnwick.dressupstudio", true},
        {"HTTPS://APPS.APPLE.COM/app/id1000000001", true},
        {"market://search?q=pub:Tarnwick%20Games", true},
        {"amzn://apps/android?p=com.tarnwick.petsalon&showAll=1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>hi</b>", false},
        {"ftp://files.example/more.txt", false},
        {"www.example.com/more-games", false},
        {"", false},
        {" https://example.com", false},
        {"--help", false},
        {"<html><body>Not found: https://example.com</body></html>", false},
        {"://nothing-before", false},
    };
    // Every case gets a new service and a new log, so the lists checked below hold the outcome of
    // this one link. The scheme is matched without regard to case, as the HTTPS row shows, but it
    // must stand at the very start: a leading space, or a web address in the middle of a page, is
    // refused.
    for (const Case& c : cases) {
        Links links(Links::Handler::LogOnly);
        LogCapture log;
        EXPECT_EQ(links.Open(c.link), c.opened) << c.link;
        if (c.opened) {
            EXPECT_THAT(links.Opened(), ElementsAre(c.link));
            EXPECT_THAT(log.Infos(), ElementsAre(std::string("Opening link ") + c.link));
            EXPECT_THAT(log.Errors(), IsEmpty());
        } else {
            EXPECT_THAT(links.Opened(), IsEmpty()) << c.link;
            // The refused text appears between quotes, so even the empty link gives a readable
            // line containing \"\".
            EXPECT_THAT(
                log.Errors(),
                ElementsAre(HasSubstr(std::string("Refusing to open the link \"") + c.link + "\"")))
                << c.link;
            EXPECT_FALSE(log.Contains("Opening link")) << c.link;
        }
    }
}

TEST(LinksTest, ALinkReachesTheHandlerAsOneArgumentWithoutAnyShell) {
    testsupport::TempFolder folder{"links-test"};
    // A stand-in for the desktop's link handler that writes down what it was given.
    const fs::path handler = folder.Path() / "handler";
    // The script writes the number of its arguments and a line break, then the first argument with
    // nothing after it. One intact argument therefore gives "1", a line break and the exact link.
    std::ofstream(handler) << "#!/bin/sh\n"
                              "printf '%s\\n' \"$#\" > \"$0.out\"\n"
                              "printf '%s' \"$1\" >> \"$0.out\"\n";
    // The stream creates an ordinary file without execute permission, and the handler could not be
    // started without it.
    fs::permissions(handler, fs::perms::owner_all);
    // Spaces, quotes, a semicolon, backquotes and $( ) all mean something to a shell. If one
    // parsed this text, it would be split into several commands and the touch would create the
    // INJECTED file looked for below.
    const std::string link = "https://example.com/a b;touch \"" +
                             (folder.Path() / "INJECTED").string() +
                             "\" $(touch x) 'quoted' `id` && echo";

    Links links(Links::Handler::Desktop, handler.string());
    LogCapture log;
    ASSERT_TRUE(links.Open(link));
    // The handler is a separate process, so its output file is complete only once it has ended.
    links.WaitForHandlers();

    EXPECT_EQ(ReadFile(handler.string() + ".out"), "1\n" + link);
    EXPECT_FALSE(fs::exists(folder.Path() / "INJECTED"));
    EXPECT_THAT(links.Opened(), ElementsAre(link));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

// The state letter of a process in /proc ('Z' for one that ended and was never reaped), or 0
// once it is gone.
char ProcessState(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    // Without a /proc entry the stream does not open and getline fails, which gives the 0 that
    // stands for a process that is gone.
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return 0;
    }
    // The line reads "pid (name) state ...", and the name may itself hold spaces and brackets, so
    // the last ')' is the one that counts. In "42 (a) b) Z" it is at index 8, and two further,
    // past the space, index 10 holds the Z.
    const size_t state = line.rfind(')') + 2;
    return state < line.size() ? line[state] : 0;
}

TEST(LinksTest, AHandlerThatEndsIsReapedWithoutWaitingForTheNextLink) {
    testsupport::TempFolder folder{"links-test"};
    const fs::path handler = folder.Path() / "handler";
    // The process number goes to a temporary name first and is then renamed, so once the .pid file
    // exists its content is complete. The polling loop below relies on that.
    std::ofstream(handler) << "#!/bin/sh\n"
                              "echo $$ > \"$0.pid.tmp\"\n"
                              "mv \"$0.pid.tmp\" \"$0.pid\"\n";
    fs::permissions(handler, fs::perms::owner_all);

    Links links(Links::Handler::Desktop, handler.string());
    ASSERT_TRUE(links.Open("https://example.com/"));
    const fs::path pidFile = handler.string() + ".pid";
    // One limit for both loops: time spent waiting for the handler to start is taken from the time
    // left for it to be reaped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(pidFile) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string pid = ReadFile(pidFile);
    // echo ends its output with a line break, which would otherwise become part of the /proc path.
    // ProcessState would then find no such file and report the process as gone, and the test would
    // pass for the wrong reason.
    while (!pid.empty() && pid.back() == '\n') {
        pid.pop_back();
    }
    ASSERT_FALSE(pid.empty());
    // Nothing else happens to the service: the ended handler goes all the same.
    while (ProcessState(pid) != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ProcessState(pid), 0) << "the handler " << pid << " is left as a zombie";
}

TEST(LinksTest, AHandlerThatCannotStartIsOneErrorLineAndNothingCountsAsOpened) {
    // A link that passes the scheme check but whose handler program does not exist. Open itself
    // has to return false, so the failed start must be known before it returns.
    Links links(Links::Handler::Desktop, "no-such-link-handler-anywhere");
    LogCapture log;
    EXPECT_FALSE(links.Open("https://example.com/"));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("no-such-link-handler-anywhere")));
    EXPECT_THAT(links.Opened(), IsEmpty());
}

// A component that opens links, as a button handler would.
class LinkButton : public platform::Component {
public:
    static void Reflect(platform::ClassBuilder<LinkButton>& c) {
        // The name given here is the one the error line below shows, together with the object's
        // name.
        c.Name("LinkButton").Base<platform::Component>();
    }
};

TEST(LinksTest, ARunWithoutTheServiceSaysSoOnceInsteadOfOpening) {
    platform::World world;
    LinkButton& button = world.CreateObject("Rate").AddComponent<LinkButton>();
    LogCapture log;
    EXPECT_FALSE(Links::Open(button, "https://example.com/"));
    // Asked a second time with another link, while the log must still hold a single line.
    EXPECT_FALSE(Links::Open(button, "https://example.com/again"));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("LinkButton on \"Rate\" needs the")));

    Links links(Links::Handler::LogOnly);
    // From here on the same static call finds the service through the button's world.
    platform::ServiceAttachment attached(world, links);
    EXPECT_TRUE(Links::Open(button, "https://example.com/"));
    EXPECT_THAT(links.Opened(), ElementsAre("https://example.com/"));
}

TEST(LinksTest, ALinkWithLineBreaksStaysOnOneLogLine) {
    Links links(Links::Handler::LogOnly);
    LogCapture log;
    ASSERT_TRUE(links.Open("https://example.com/more\n"));
    // The doubled backslash makes this a backslash followed by the letter n, two visible
    // characters in place of the line break.
    EXPECT_THAT(log.Infos(), ElementsAre("Opening link https://example.com/more\\n"));
    // The link itself is kept as it was given.
    EXPECT_THAT(links.Opened(), ElementsAre("https://example.com/more\n"));

    // Here the control character 0x01 has to show up as the four characters \x01. In the literal
    // the escape ends at '<', which is no hexadecimal digit.
    links.Open("<html>\n<body>\x01</body>\n</html>");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("<html>\\n<body>\\x01</body>\\n</html>"));
    EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos);
}

TEST(LinksTest, AVeryLongTextIsCutShortInTheLog) {
    const std::string page(5000, 'x');
    const std::string printed = platform::PrintableForLog(page);
    // The 5000 characters shrink to fewer than 400, while the printed text still names the full
    // length.
    EXPECT_LT(printed.size(), 400u);
    EXPECT_THAT(printed, HasSubstr("(5000 characters)"));
}

}  // namespace
