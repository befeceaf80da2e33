// The looks file: its form, and the promises it shares with the settings file (a damaged file
// set aside with one error line, the backup used, a crash never leaving a mix of two looks).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "looks/LookBook.h"
#include "looks/LooksFile.h"
#include "platform/base/Log.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Builds a look of untinted items in the order given; an empty list gives a look with no items.
Look LookOf(std::initializer_list<const char*> keys) {
    Look look;
    for (const char* key : keys) {
        look.items.push_back({key, std::nullopt});
    }
    return look;
}

// Covers the forms a file can hold: a tinted and an untinted item, a saved look with no items, and
// a doll with neither a last nor a saved look. The tint values are exact in binary, so they can be
// compared for equality after a trip through text.
LookBookData Sample() {
    LookBookData data;
    auto anna = std::make_shared<DollLooks>();
    Look last = LookOf({"Items/Hair/hair_01", "Items/Eyes/eyes_02"});
    last.items[1].tint = platform::Color{0.25f, 0.5f, 1.0f, 1.0f};
    anna->last = std::make_shared<const Look>(last);
    anna->saved.push_back(std::make_shared<const Look>(LookOf({"Items/Dresses/dress_03"})));
    anna->saved.push_back(std::make_shared<const Look>(LookOf({})));
    data.dolls.emplace("Dolls/doll_01", anna);
    data.dolls.emplace("Dolls/doll_02", std::make_shared<DollLooks>());
    return data;
}

// Compares what the pointers lead to, since two separately built books never share their Look
// objects. With equal sizes, finding each key of a in b is enough to show that both hold the same
// dolls.
bool SameData(const LookBookData& a, const LookBookData& b) {
    if (a.dolls.size() != b.dolls.size()) {
        return false;
    }
    for (const auto& [key, looks] : a.dolls) {
        auto other = b.dolls.find(key);
        // The order of these tests matters: whether both sides have a last look is settled first,
        // so the comparison after it only dereferences pointers that are set on both. The equal
        // count of saved looks then makes the index loop below valid for either side.
        if (other == b.dolls.end() || bool(looks->last) != bool(other->second->last) ||
            (looks->last && *looks->last != *other->second->last) ||
            looks->saved.size() != other->second->saved.size()) {
            return false;
        }
        for (size_t i = 0; i < looks->saved.size(); ++i) {
            if (*looks->saved[i] != *other->second->saved[i]) {
                return false;
            }
        }
    }
    return true;
}

TEST(LooksFile, WhatIsWrittenReadsBackTheSame) {
    const std::string text = looks_file::Serialize(Sample());
    std::string reason;
    std::optional<LookBookData> read = looks_file::Parse(text, reason);
    ASSERT_TRUE(read) << reason;
    EXPECT_TRUE(SameData(*read, Sample()));
    EXPECT_EQ(looks_file::Serialize(*read), text) << "two saves of the same looks are identical";
    EXPECT_THAT(text, ::testing::StartsWith("{\n    \"format\": 1,\n"));
}

TEST(LooksFile, RefusesEveryFileItCouldNotHaveWritten) {
    const std::string good = looks_file::Serialize(Sample());
    // Changes the first place where the given text occurs. The text must occur in the good file,
    // since replace throws when find comes back with npos.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // 25 looks are one over the limit. Serialize still writes them, so it is Parse that has to
    // turn the file away.
    LookBookData full;
    auto many = std::make_shared<DollLooks>();
    for (int i = 0; i < 25; ++i) {
        many->saved.push_back(std::make_shared<const Look>(LookOf({"Items/a"})));
    }
    full.dolls.emplace("Dolls/doll_01", many);
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each case expects its own reason, which shows that the intended check refused it. Turning
    // hair_01 into hair_02 leaves valid JSON of the same length and shape, so only the checksum
    // can tell, while a changed format number must be named as such and not as a checksum error.
    const std::vector<Case> cases = {
        {"cut short", good.substr(0, good.size() / 2), "not a JSON object"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a newer format", replaced("\"format\": 1", "\"format\": 2"), "format 2"},
        {"an item changed", replaced("hair_01", "hair_02"), "checksum"},
        {"a field more", replaced("\"format\": 1,", "\"format\": 1, \"x\": 0,"), "exactly"},
        {"25 saved looks", looks_file::Serialize(full), "at most 24"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(looks_file::Parse(c.text, reason)) << c.what;
        EXPECT_THAT(reason, ::testing::HasSubstr(c.reason)) << c.what;
    }
}

class LookBookTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a folder of its
    // own.
    testsupport::TempFolder temp{"looks-test"};
    fs::path File(const char* name) const { return temp.Path() / name; }
};

TEST_F(LookBookTest, KeepsTheLooksForTheNextRun) {
    {
        // This book lives in an inner block so that it is destroyed before the folder is opened
        // again. Nothing waits for the writer here, so the last changes must be on disk by the
        // time the destructor is done.
        auto book = LookBook::Open(temp.Path(), false);
        EXPECT_EQ(book->Find("Dolls/doll_01"), nullptr) << "the first run has no looks";
        book->SetLast("Dolls/doll_01", LookOf({"Items/a", "Items/b"}));
        EXPECT_TRUE(book->AddSaved("Dolls/doll_01", LookOf({"Items/c"})));
        EXPECT_TRUE(book->AddSaved("Dolls/doll_01", LookOf({"Items/d"})));
        // Removing index 0 takes out Items/c and moves Items/d to the front, which is the one look
        // expected after reopening.
        book->RemoveSaved("Dolls/doll_01", 0);
    }
    platform::LogCapture log;
    auto again = LookBook::Open(temp.Path(), false);
    const DollLooks* kept = again->Find("Dolls/doll_01");
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(kept->last);
    EXPECT_EQ(*kept->last, LookOf({"Items/a", "Items/b"}));
    ASSERT_EQ(kept->saved.size(), 1u);
    EXPECT_EQ(*kept->saved[0], LookOf({"Items/d"}));
    EXPECT_TRUE(log.Errors().empty());
    // The next save keeps the file it replaces as the backup, a copy of its own.
    const std::string before = ReadFile(File("looks.json"));
    again->SetLast("Dolls/doll_02", LookOf({"Items/e"}));
    // SetLast may return before the file is written, so the files are read only after the writer
    // is done.
    again->WaitForWriter();
    EXPECT_EQ(ReadFile(File("looks.json.bak")), before);
    EXPECT_NE(ReadFile(File("looks.json")), before);
}

TEST_F(LookBookTest, SavesAtMostTwentyFourLooksPerDoll) {
    auto book = LookBook::Open(temp.Path(), false);
    // The same look is added 24 times and accepted each time: equal looks are not merged and each
    // takes a place.
    for (size_t i = 0; i < looks_file::kMaximumSavedLooks; ++i) {
        EXPECT_TRUE(book->AddSaved("Dolls/doll_01", LookOf({"Items/a"})));
    }
    EXPECT_FALSE(book->AddSaved("Dolls/doll_01", LookOf({"Items/b"})));
    EXPECT_TRUE(book->AddSaved("Dolls/doll_02", LookOf({"Items/b"}))) << "another doll's own";
    EXPECT_EQ(book->Find("Dolls/doll_01")->saved.size(), looks_file::kMaximumSavedLooks);
}

TEST_F(LookBookTest, ADamagedFileIsSetAsideAndTheBackupUsed) {
    {
        auto book = LookBook::Open(temp.Path(), false);
        book->SetLast("Dolls/doll_01", LookOf({"Items/a"}));
        // Lets the look with Items/a reach the disk by itself, so that the save of Items/b has a
        // complete file to turn into the backup.
        book->WaitForWriter();
        book->SetLast("Dolls/doll_01", LookOf({"Items/b"}));
    }
    std::string damaged = ReadFile(File("looks.json"));
    // Makes the key "Xtems/b". The file is still well-formed JSON, so the damage has to be found
    // by the checksum.
    damaged[damaged.find("Items/b")] = 'X';
    WriteFile(File("looks.json"), damaged);

    platform::LogCapture log;
    auto book = LookBook::Open(temp.Path(), false);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("looks.json is damaged (the checksum"));
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("restored the last good copy"));
    EXPECT_EQ(ReadFile(File("looks.json.corrupt")), damaged);
    ASSERT_NE(book->Find("Dolls/doll_01"), nullptr);
    // The backup is one save behind: Items/b is lost with the damaged file and the doll is back in
    // Items/a.
    EXPECT_EQ(*book->Find("Dolls/doll_01")->last, LookOf({"Items/a"}));
}

TEST_F(LookBookTest, ADamagedFileWithoutABackupStartsEmptyWithOneErrorLine) {
    // The outer brace is never closed, so this is no JSON object, and no earlier save has left a
    // backup beside it.
    WriteFile(File("looks.json"), "{\"format\": 1, \"dolls\": {}");
    platform::LogCapture log;
    auto book = LookBook::Open(temp.Path(), false);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("there is no backup"));
    EXPECT_TRUE(book->Data().dolls.empty());
    EXPECT_TRUE(fs::exists(File("looks.json.corrupt")));
}

TEST_F(LookBookTest, WithSavingOffNothingOnDiskChanges) {
    auto book = LookBook::Open(temp.Path(), true);
    book->SetLast("Dolls/doll_01", LookOf({"Items/a"}));
    // Gives a write that was wrongly started time to finish, so that a missing file really means
    // nothing was saved.
    book->WaitForWriter();
    EXPECT_FALSE(fs::exists(File("looks.json")));
    EXPECT_NE(book->Find("Dolls/doll_01"), nullptr) << "the run still has its looks";
}

TEST_F(LookBookTest, TheSameSeedGivesTheSameNumbers) {
    auto book = LookBook::Open(temp.Path(), true);
    book->SetRandomSeed(7);
    std::vector<std::uint64_t> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(book->NextBelow(13));
    }
    // Setting the seed again after 50 draws must start the sequence over, not continue it. The
    // numbers drawn lie from 0 to 12.
    book->SetRandomSeed(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(book->NextBelow(13), first[static_cast<size_t>(i)]);
        EXPECT_LT(first[static_cast<size_t>(i)], 13u);
    }
}

// A child process changes the last look again and again, each look made of one number on every
// item, and is killed at a random moment; the next run reads a good file whose look is one that
// was worn: all its items carry the same number.
TEST_F(LookBookTest, AKillAtAnyMomentLeavesALookThatWasWornNeverAMix) {
    // The fixed seed repeats the same delays on every run of the test, though where a kill lands
    // in the child's work still depends on the scheduler.
    std::mt19937 random(20);
    for (int run = 0; run < 25; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop. It ends only through the kill, so it cannot return
        // into the test runner and carry on with the tests as a second process.
        if (child == 0) {
            auto book = LookBook::Open(temp.Path(), false);
            for (int n = 0;; ++n) {
                Look look;
                for (int item = 0; item < 15; ++item) {
                    // With n = 5 the keys run from "Items/5/0" to "Items/5/14", so a look put
                    // together from two saves would show two different numbers.
                    look.items.push_back({fmt::format("Items/{}/{}", n, item), std::nullopt});
                }
                book->SetLast("Dolls/doll_01", std::move(look));
                // On n = 0, 7, 14 and so on, a second doll gains and loses a saved look, so kills
                // can also land among changes of another kind.
                if (n % 7 == 0) {
                    book->AddSaved("Dolls/doll_02", LookOf({"Items/x"}));
                    book->RemoveSaved("Dolls/doll_02", 0);
                }
            }
        }
        // Waits between 500 and 20499 microseconds, so that a kill can come during the start as
        // well as after many saves.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end comes before opening the folder, so no other process is
        // still writing there when the book is read.
        waitpid(child, &status, 0);
        // Confirms that the signal ended the child; one that crashed or exited through another
        // path would prove nothing about kills.
        ASSERT_TRUE(WIFSIGNALED(status));

        platform::LogCapture log;
        auto book = LookBook::Open(temp.Path(), false);
        // The message after << is evaluated only when the check fails, so front() is reached only
        // with at least one error in the list.
        EXPECT_TRUE(log.Errors().empty()) << "run " << run << ": " << log.Errors().front();
        const DollLooks* kept = book->Find("Dolls/doll_01");
        if (kept == nullptr) {
            continue;  // killed before the first save
        }
        ASSERT_TRUE(kept->last);
        ASSERT_EQ(kept->last->items.size(), 15u);
        // Cuts the key at its last slash, "Items/5/2" to "Items/5", which leaves the part that all
        // fifteen items must share.
        const std::string number =
            kept->last->items[0].key.substr(0, kept->last->items[0].key.rfind('/'));
        for (const LookItem& item : kept->last->items) {
            EXPECT_EQ(item.key.substr(0, item.key.rfind('/')), number) << "run " << run;
        }
    }
}

}  // namespace
}  // namespace game
