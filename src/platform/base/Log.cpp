/*
 * Writes a line, prefixed by its level, to stderr, an optional file and the installed sinks, all
 * under one process-wide lock, so that lines from different threads don't mix. The capture builds
 * on the same path: it installs a sink that stores copies and mutes stderr, and undoes both when
 * it is destroyed.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;  // lines may come from a service's worker thread
    bool stderrEnabled = true;
    std::FILE* file = nullptr;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    // Built on first use, so that the constructors of other static objects can log too.
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const char* prefix = level == LogLevel::Error ? "[error] " : "[info] ";
    if (s.stderrEnabled) {
        fmt::print(stderr, "{}{}\n", prefix, line);
    }
    if (s.file != nullptr) {
        fmt::print(s.file, "{}{}\n", prefix, line);
        // Flushed line by line, so that the file holds the last lines even if the program then
        // aborts.
        std::fflush(s.file);
    }
    // Sinks run with the lock held: one that logs, or adds or removes a sink, would lock the same
    // mutex again.
    for (auto& [id, sink] : s.sinks) {
        sink(level, line);
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so when the new one cannot be opened, no file is written at
    // all.
    if (s.file != nullptr) {
        std::fclose(s.file);
    }
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view line) {
        // Taken while Write holds the log's lock, so code that holds mutex_ must not log: the
        // opposite order could deadlock.
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(line)});
    });
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    stderrWasEnabled_ = s.stderrEnabled;
    s.stderrEnabled = false;
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so the sink cannot run on a destroyed capture.
    Log::RemoveSink(sinkId_);
    // Restores the state found at the start, so nested captures must end in reverse order.
    Log::SetStderrEnabled(stderrWasEnabled_);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::vector<std::string> LogCapture::TextsAt(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) {
        if (l.level == level) {
            out.push_back(l.text);
        }
    }
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    return TextsAt(LogLevel::Error);
}

std::vector<std::string> LogCapture::Infos() const {
    return TextsAt(LogLevel::Info);
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_) {
        if (l.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string ShortenedForLog(std::string_view text, size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    // With a limit of 80, a text of 100 gives its first 80 characters and then "... (100
    // characters)".
    return fmt::format("{}... ({} characters)", text.substr(0, limit), text.size());
}

}  // namespace platform
