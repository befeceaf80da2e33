#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "looks/Look.h"
#include "platform/settings/KeptFile.h"

namespace game {

// The run's looks: every doll's last look and saved looks, read from the looks file of the data
// folder when the run starts and written back after every change (off the main thread, see
// KeptFile). It also holds the dice of the randomise button, so that a script's seed lasts the
// whole run. One per run, built by the host and reached as a world service.
class LookBook {
public:
    static std::unique_ptr<LookBook> Open(const std::filesystem::path& dataFolder, bool savingOff);

    // The doll's looks; null when it has none.
    const DollLooks* Find(std::string_view doll) const;
    void SetLast(std::string_view doll, Look look);
    // Whether a saved look was added: false when the doll already has the most it may keep.
    bool AddSaved(std::string_view doll, Look look);
    // Removes the doll's saved look at `index`; an index beyond the list does nothing.
    void RemoveSaved(std::string_view doll, size_t index);

    // The dice: a fresh seed starts the same sequence again.
    void SetRandomSeed(std::uint64_t seed) { randomState_ = seed; }
    // The next number of the sequence (splitmix64, the same on every machine).
    std::uint64_t NextRandom();
    // A number from 0 to `bound` - 1; `bound` must be above 0.
    std::uint64_t NextBelow(std::uint64_t bound);

    // Waits until every change is on disk (or has failed): how a quit and a test end.
    void WaitForWriter() { file_->WaitForWriter(); }
    const LookBookData& Data() const { return *data_; }

private:
    explicit LookBook(std::unique_ptr<platform::KeptFile> file);
    // Replaces the doll's entry and hands the new whole to the writer.
    void Change(std::string_view doll, std::shared_ptr<const DollLooks> looks);

    std::unique_ptr<platform::KeptFile> file_;
    std::shared_ptr<const LookBookData> data_ = std::make_shared<LookBookData>();
    std::uint64_t randomState_ = 0;
};

}  // namespace game
