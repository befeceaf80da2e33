/*
 * Keeps all looks in one immutable LookBookData that is replaced, never edited. SetLast, AddSaved
 * and RemoveSaved each copy the doll's entry, alter the copy and pass it to Change, which builds
 * the new whole, makes it current and queues it for saving. The copies are shallow: untouched
 * dolls and looks stay shared through their pointers.
 */
#include "looks/LookBook.h"

#include <random>
#include <utility>

#include "looks/LooksFile.h"
#include "platform/base/Log.h"

namespace game {

std::unique_ptr<LookBook> LookBook::Open(const std::filesystem::path& dataFolder, bool savingOff) {
    auto check = [](std::string_view text, std::string& reason) {
        return looks_file::Parse(text, reason).has_value();
    };
    std::unique_ptr<LookBook> book(
        new LookBook(platform::KeptFile::Open(dataFolder, looks_file::kNames, check, savingOff)));
    // With no loaded text, or one that does not parse, data_ keeps the empty book it was
    // initialised with.
    if (const std::optional<std::string>& text = book->file_->LoadedText()) {
        std::string reason;
        if (std::optional<LookBookData> data = looks_file::Parse(*text, reason)) {
            book->data_ = std::make_shared<const LookBookData>(std::move(*data));
        }
    }
    return book;
}

LookBook::LookBook(std::unique_ptr<platform::KeptFile> file)
    : file_(std::move(file)), randomState_(std::random_device{}()) {}

// The pointer belongs to the current data, so don't hold it across a change of this doll: the old
// entry may be freed then.
const DollLooks* LookBook::Find(std::string_view doll) const {
    auto found = data_->dolls.find(doll);
    return found == data_->dolls.end() ? nullptr : found->second.get();
}

void LookBook::Change(std::string_view doll, std::shared_ptr<const DollLooks> looks) {
    // A new whole that shares every other doll's entry: the writer thread gets the snapshot,
    // the main thread never waits for it to be written.
    auto data = std::make_shared<LookBookData>(*data_);
    data->dolls.insert_or_assign(std::string(doll), std::move(looks));
    data_ = std::move(data);
    file_->TakeReport();
    // The lambda owns its snapshot, so a later change that replaces data_ neither alters nor frees
    // what is being written.
    file_->Save([snapshot = data_] { return looks_file::Serialize(*snapshot); });
}

void LookBook::SetLast(std::string_view doll, Look look) {
    const DollLooks* current = Find(doll);
    if (current != nullptr && current->last && *current->last == look) {
        return;  // nothing new to write
    }
    auto looks =
        current != nullptr ? std::make_shared<DollLooks>(*current) : std::make_shared<DollLooks>();
    looks->last = std::make_shared<const Look>(std::move(look));
    Change(doll, std::move(looks));
}

bool LookBook::AddSaved(std::string_view doll, Look look) {
    const DollLooks* current = Find(doll);
    if (current != nullptr && current->saved.size() >= looks_file::kMaximumSavedLooks) {
        return false;
    }
    auto looks =
        current != nullptr ? std::make_shared<DollLooks>(*current) : std::make_shared<DollLooks>();
    looks->saved.push_back(std::make_shared<const Look>(std::move(look)));
    Change(doll, std::move(looks));
    return true;
}

void LookBook::RemoveSaved(std::string_view doll, size_t index) {
    const DollLooks* current = Find(doll);
    if (current == nullptr || index >= current->saved.size()) {
        return;
    }
    auto looks = std::make_shared<DollLooks>(*current);
    looks->saved.erase(looks->saved.begin() + static_cast<std::ptrdiff_t>(index));
    Change(doll, std::move(looks));
}

std::uint64_t LookBook::NextRandom() {
    // The state only steps by a constant, wrapping on overflow, and the mixing works on a copy;
    // the seed alone therefore fixes the sequence.
    std::uint64_t z = (randomState_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// With a bound of 6 the limit is 2^64 - 4, a multiple of 6, so the top four values are drawn
// again. One call may thus use up several numbers of the sequence.
std::uint64_t LookBook::NextBelow(std::uint64_t bound) {
    // Rejects the top of the range so that every number is as likely as the others.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound);
    for (;;) {
        const std::uint64_t value = NextRandom();
        if (value < limit) {
            return value % bound;
        }
    }
}

}  // namespace game
