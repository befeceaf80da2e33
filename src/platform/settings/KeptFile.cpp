#include "platform/settings/KeptFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <utility>

#include "platform/base/Log.h"
#include "platform/settings/SettingsFolderIo.h"

namespace platform {

using settings_io::ErrnoText;
using settings_io::ReadBounded;
using settings_io::ReadResult;
using settings_io::ReadStatus;

std::unique_ptr<KeptFile> KeptFile::Open(const std::filesystem::path& folder, const Names& names,
                                         const Check& check, bool savingOff) {
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<KeptFile> file(
        new KeptFile(folder, folderFd, names, savingOff || folderFd < 0));
    file->Load(check);
    return file;
}

KeptFile::KeptFile(std::filesystem::path folder, int folderFd, const Names& names, bool savingOff)
    : folder_(std::move(folder)), folderFd_(folderFd), names_(names), savingOff_(savingOff) {}

KeptFile::~KeptFile() {
    // The writer finishes the save it was handed last before the folder closes.
    writer_.reset();
    if (folderFd_ >= 0) {
        close(folderFd_);
    }
}

std::optional<std::string> KeptFile::ReadGood(const char* name, const Check& check,
                                              std::string& problem) const {
    ReadResult read = ReadBounded(folderFd_, name, kMaximumFileBytes);
    switch (read.status) {
        case ReadStatus::Ok: {
            std::string reason;
            if (check(read.text, reason)) {
                return std::move(read.text);
            }
            problem = fmt::format("{} is damaged ({})", PathOf(name).string(), reason);
            return std::nullopt;
        }
        case ReadStatus::TooLarge:
            problem = fmt::format("{} is damaged (larger than {} bytes, so it was not read)",
                                  PathOf(name).string(), kMaximumFileBytes);
            return std::nullopt;
        case ReadStatus::Missing:
            return std::nullopt;
        case ReadStatus::NotRegular:
            problem = fmt::format("{} is not a regular file", PathOf(name).string());
            return std::nullopt;
        case ReadStatus::Failed:
            problem = fmt::format("{} cannot be read ({})", PathOf(name).string(),
                                  ErrnoText(read.errorNumber));
            return std::nullopt;
    }
    return std::nullopt;
}

void KeptFile::MoveAside(const char* name, const char* asideName, std::string& note) const {
    if (savingOff_) {
        return;
    }
    if (renameat(folderFd_, name, folderFd_, asideName) == 0) {
        note += fmt::format("; kept it as {}", PathOf(asideName).string());
    } else {
        note += fmt::format(" and it cannot be moved aside ({})", ErrnoText(errno));
    }
}

void KeptFile::Load(const Check& check) {
    if (folderFd_ < 0) {
        return;
    }
    if (!savingOff_) {
        // Leftovers of a save that was cut short; they never hold the only copy of anything.
        settings_io::RemoveIfPresent(folderFd_, names_.temp);
        settings_io::RemoveIfPresent(folderFd_, names_.backupTemp);
    }
    std::string problem;
    if (std::optional<std::string> text = ReadGood(names_.file, check, problem)) {
        loaded_ = std::move(text);
        // The good file on disk becomes the next backup.
        if (!savingOff_) {
            writer_ = std::make_unique<SettingsWriter>(
                folderFd_, folder_, loaded_,
                SettingsWriter::FileNames{names_.file, names_.temp, names_.backup,
                                          names_.backupTemp, names_.what});
        }
        return;
    }
    const bool fileDamaged = !problem.empty();
    if (fileDamaged) {
        MoveAside(names_.file, names_.corrupt, problem);
    }
    std::string backupProblem;
    loaded_ = ReadGood(names_.backup, check, backupProblem);
    if (!fileDamaged && backupProblem.empty()) {
        if (loaded_) {
            Log::InfoF("The {} file {} is missing; restored the last good copy from {}",
                       names_.what, PathOf(names_.file).string(), PathOf(names_.backup).string());
        }
        return;  // the first run, or a file lost with its backup kept
    }
    if (!backupProblem.empty() && backupProblem.find("damaged") != std::string::npos) {
        // Moved aside so the next save starts a fresh backup rather than keeping a bad one.
        MoveAside(names_.backup, names_.corruptBackup, backupProblem);
    }
    const std::string what =
        fileDamaged ? problem : fmt::format("{} is missing", PathOf(names_.file).string());
    if (loaded_) {
        Log::ErrorF("The {} file {}; restored the last good copy from {}", names_.what, what,
                    PathOf(names_.backup).string());
    } else if (backupProblem.empty()) {
        Log::ErrorF("The {} file {}; there is no backup, so it starts empty", names_.what, what);
    } else {
        Log::ErrorF("The {} file {}; {}, so it starts empty", names_.what, what, backupProblem);
    }
}

void KeptFile::Save(SettingsWriter::TextMaker makeText) {
    if (savingOff_) {
        return;
    }
    if (!writer_) {
        // No good file is on disk, so there is nothing to keep as the backup yet.
        writer_ = std::make_unique<SettingsWriter>(
            folderFd_, folder_, std::nullopt,
            SettingsWriter::FileNames{names_.file, names_.temp, names_.backup, names_.backupTemp,
                                      names_.what});
    }
    writer_->Hand(std::move(makeText), ++generation_);
}

void KeptFile::WaitForWriter() {
    if (writer_) {
        writer_->WaitUntilIdle();
        TakeReport();
    }
}

void KeptFile::TakeReport() {
    if (!writer_) {
        return;
    }
    std::optional<SettingsWriter::Report> report = writer_->TakeReport();
    if (!report) {
        return;
    }
    if (report->firstFailure && !failureLogged_) {
        Log::Error(*report->firstFailure);
        failureLogged_ = true;
    }
    if (!report->lastFailed && failureLogged_) {
        Log::InfoF("The {} are saved again in {}", names_.what, folder_.string());
        failureLogged_ = false;
    }
}

}  // namespace platform
