// The settings store's background writer: what the end of a frame hands over reaches the disk,
// the newest values win, a store that goes away finishes its save, and a save that keeps
// failing is logged once and tried again after a change or a back-off, not every frame.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "SettingsTestSupport.h"
#include "platform/base/Log.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/SettingsStoreTestSeam.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using settings_file::Values;
using settings_test::ChildResult;
using settings_test::ReadBytes;
using settings_test::RunInChild;
using settings_test::TempFolder;
using ::testing::HasSubstr;

class SettingsStoreWriterTest : public ::testing::Test {
protected:
    // The fault point is static and outlives the test, while its function may refer to locals of
    // the test body. It is cleared here so that the next test does not call it.
    void TearDown() override { SettingsStoreTestSeam::SetFaultPoint({}); }

    // ASSERT macros need a function that returns void, so this one uses EXPECT and the callers
    // check for null themselves.
    std::unique_ptr<SettingsStore> Open() {
        std::string error;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(temp_.Path(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    // No value means that no settings file was ever written, which differs from a file without
    // entries.
    std::optional<Values> OnDisk() const {
        const fs::path file = temp_.Path() / settings_file::kFileName;
        if (!fs::exists(file)) {
            return std::nullopt;
        }
        return settings_file::Parse(ReadBytes(file), nullptr);
    }
    const fs::path& Folder() const { return temp_.Path(); }

private:
    TempFolder temp_;
};

TEST_F(SettingsStoreWriterTest, WhatTheEndOfAFrameHandsOverReachesTheDisk) {
    std::unique_ptr<SettingsStore> store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("audio.music", 80);
    EXPECT_TRUE(store->IsDirty());

    store->SaveInBackground();
    // The save runs on another thread, so the disk and the dirty flag can be checked only after
    // this wait.
    store->WaitForWriter();

    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(OnDisk(), (Values{{"audio.music", 80}}));
}

TEST_F(SettingsStoreWriterTest, ChangesHandedOverDuringASaveEndWithTheNewestOnDisk) {
    std::unique_ptr<SettingsStore> store = Open();
    ASSERT_NE(store, nullptr);
    // The first save is held at its start until three more frames have handed values over.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    int saves = 0;
    // The function runs at the start of every write and blocks there until `release` is set. Later
    // writes find it set and pass straight through. The mutex guards both `saves` and `release`.
    SettingsStoreTestSeam::SetFaultPoint([&](SettingsFlushStep step) {
        if (step != SettingsFlushStep::WriteStarted) {
            return;
        }
        std::unique_lock lock(mutex);
        ++saves;
        released.wait(lock, [&] { return release; });
    });

    // SaveInBackground must return while the writer is held; otherwise the loop would never get to
    // the release below.
    for (int volume = 1; volume <= 4; ++volume) {
        store->SetInt("audio.music", volume);
        store->SaveInBackground();
    }
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    store->WaitForWriter();

    EXPECT_EQ(OnDisk(), (Values{{"audio.music", 4}}));
    EXPECT_FALSE(store->IsDirty());
    // The values of frames 2 and 3 were replaced by those of frame 4 before they were written.
    std::lock_guard lock(mutex);
    // Two saves if the writer had picked up an earlier value before frame 4 came, one if it
    // started only after that. Four would mean that frames were queued instead of replaced.
    EXPECT_LE(saves, 2);
}

TEST_F(SettingsStoreWriterTest, AStoreThatGoesAwayFinishesTheSaveItWasHanded) {
    {
        // The block ends without a Flush or a wait, so the store's destructor alone has to finish
        // the save.
        std::unique_ptr<SettingsStore> store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("audio.music", 80);
        store->SaveInBackground();
    }
    EXPECT_EQ(OnDisk(), (Values{{"audio.music", 80}}));
}

// The clock of the back-off, moved by hand.
struct ManualClock {
    // Time passes only when the test adds to it, so the back-off does not depend on the speed of
    // the machine.
    double now = 100.0;
};

TEST_F(SettingsStoreWriterTest, AFailingSaveIsLoggedOnceAndTriedAgainAfterAChangeOrABackOff) {
    {
        // Leaves a good file on disk, whose bytes are later compared to show that failed saves did
        // not touch it.
        std::unique_ptr<SettingsStore> store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("audio.music", 1);
        ASSERT_TRUE(store->Flush());
    }
    const std::string before = ReadBytes(Folder() / settings_file::kFileName);

    // The file size limit and the ignored signal apply to a whole process, so they are set in a
    // child. The store is opened there too, because fork copies only the calling thread and a
    // writer thread would not come along.
    ChildResult child = RunInChild([&]() -> std::string {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), nullptr);
        if (store == nullptr) {
            return "cannot open";
        }
        ManualClock clock;
        store->SetClock([&clock] { return clock.now; });
        int attempts = 0;
        // Counts writes that start, whether or not they succeed. The count is read only after
        // frame() has waited for the writer.
        SettingsStoreTestSeam::SetFaultPoint([&attempts](SettingsFlushStep step) {
            if (step == SettingsFlushStep::WriteStarted) {
                ++attempts;
            }
        });
        // A full disk: writes fail with EFBIG once a file passes 256 bytes.
        signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit full = saved;
        // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard
        // limit again, and the limit has to be lifted below.
        full.rlim_cur = 256;
        setrlimit(RLIMIT_FSIZE, &full);

        LogCapture capture;
        auto frame = [&store] {
            store->SaveInBackground();
            store->WaitForWriter();
        };
        json report;
        store->SetInt("audio.music", 2);
        // The 100 key names alone come to 890 characters, well past the 256 bytes.
        for (int i = 0; i < 100; ++i) {
            store->SetInt("filler." + std::to_string(i), i);
        }
        // The clock stands still, so the first frame tries and fails and the other 119 are held
        // back.
        for (int i = 0; i < 120; ++i) {
            frame();  // two seconds of frames at 60 Hz without a change
        }
        report["attemptsInTwoSeconds"] = attempts;
        report["errorsInTwoSeconds"] = capture.Errors();

        // The first frame makes attempt 2, which fails and starts a new back-off; the second frame
        // falls within it.
        clock.now += 2.5;  // past the first back-off
        frame();
        frame();
        report["attemptsAfterBackOff"] = attempts;

        store->SetInt("audio.music", 3);  // a change is tried at once
        frame();
        report["attemptsAfterChange"] = attempts;
        report["errorsWhileFull"] = capture.Errors().size();
        // A failed save must leave the old settings.json byte for byte and no temporary file
        // behind.
        report["fileUnchanged"] = ReadBytes(Folder() / settings_file::kFileName) == before;
        report["tempLeft"] = fs::exists(Folder() / settings_file::kTempFileName);

        // Writing would work again from here, but without a change or enough time the count has to
        // stay at 3.
        setrlimit(RLIMIT_FSIZE, &saved);
        frame();  // the back-off is longer now, and nothing changed
        report["attemptsBeforeSecondBackOff"] = attempts;
        // Long enough for the longer back-off, so attempt 4 is made and succeeds.
        clock.now += 60.0;
        frame();
        report["attemptsAtTheEnd"] = attempts;
        report["dirty"] = store->IsDirty();
        report["infos"] = capture.Infos();
        report["errors"] = capture.Errors();
        // The child ends in _exit and never reaches TearDown, so the function is removed here,
        // before `attempts` goes out of scope.
        SettingsStoreTestSeam::SetFaultPoint({});
        return report.dump();
    });
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    json report = json::parse(child.output, nullptr, false);
    ASSERT_TRUE(report.is_object()) << child.output;

    EXPECT_EQ(report["attemptsInTwoSeconds"], 1);
    ASSERT_EQ(report["errorsInTwoSeconds"].size(), 1U);
    EXPECT_THAT(report["errorsInTwoSeconds"][0].get<std::string>(),
                HasSubstr("Could not save settings"));
    EXPECT_THAT(report["errorsInTwoSeconds"][0].get<std::string>(), HasSubstr("File too large"));
    EXPECT_EQ(report["attemptsAfterBackOff"], 2);
    EXPECT_EQ(report["attemptsAfterChange"], 3);
    EXPECT_EQ(report["errorsWhileFull"], 1);
    EXPECT_TRUE(report["fileUnchanged"].get<bool>());
    EXPECT_FALSE(report["tempLeft"].get<bool>());
    EXPECT_EQ(report["attemptsBeforeSecondBackOff"], 3);
    EXPECT_EQ(report["attemptsAtTheEnd"], 4);
    EXPECT_FALSE(report["dirty"].get<bool>());
    // Three attempts failed, yet a single error was logged; the recovery adds one info line.
    EXPECT_EQ(report["errors"].size(), 1U);
    ASSERT_EQ(report["infos"].size(), 1U);
    EXPECT_THAT(report["infos"][0].get<std::string>(), HasSubstr("Settings are saved again"));
    // The parent reads what the child saved: the last change, 3, and the filler keys that did not
    // fit before.
    std::optional<Values> saved = OnDisk();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at("audio.music"), 3);
    EXPECT_EQ(saved->at("filler.99"), 99);
}

}  // namespace
}  // namespace platform
