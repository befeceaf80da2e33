#pragma once

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

// The development log: information and error lines. It is process-wide like the log of any
// engine, so that code deep in a component can report a content problem without being handed a
// logger. Lines go to stderr (unless muted), to an optional file, and to any installed sinks.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    template <typename... Args>
    static void InfoF(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    // Also appends every line to `path`; returns false when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetStderrEnabled(bool enabled);

    // Returns an id for RemoveSink. Sinks are called in the order they were added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// `text` as a log line quotes it: at most `limit` characters, the rest replaced by a note of
// how long it was, so that a bad name from outside never floods the log.
std::string ShortenedForLog(std::string_view text, size_t limit = 80);

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects the lines written while it lives, and keeps them off stderr; for tests. Lines may
// come from a service's thread while the test reads them: every read is a copy, taken under
// the capture's lock.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Errors() const;
    std::vector<std::string> Infos() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    std::vector<std::string> TextsAt(LogLevel level) const;

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sinkId_ = 0;
    bool stderrWasEnabled_ = true;
};

}  // namespace platform
