#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Where log lines go. The default sink writes to stderr.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // An exception caught and reported; the text is the exception's what() (empty for unknown ones).
    static void Exception(const std::exception& e);
    static void Exception(std::string_view text);
    // Reports the exception currently being handled (call from a catch block).
    static void CurrentException();

    static void Write(LogLevel level, std::string_view text);

    // Installs a sink (nullptr restores stderr). Returns the previous one.
    static LogSink* SetSink(LogSink* sink);
    static LogSink* sink();
};

// Captures every line while alive; restores the previous sink when destroyed. For tests.
class CapturingLogSink final : public LogSink {
  public:
    CapturingLogSink();
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    void Write(const LogEntry& entry) override;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    LogSink* previous_;
};

}  // namespace engine
