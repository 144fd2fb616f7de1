/*
 * Sends every log line to one current sink. The level helpers all pass through Log::Write, which
 * builds the entry and hands it to the installed sink, or to stderr when none is set.
 * CapturingLogSink installs itself on construction and puts the former sink back on destruction,
 * so nested captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {

class StderrSink final : public LogSink {
  public:
    void Write(const LogEntry& entry) override {
        std::fprintf(stderr, "[%s] %s\n", ToString(entry.level), entry.text.c_str());
    }
};

// Built on first use, so logging also works while other files' static objects are still being
// constructed.
StderrSink& DefaultSink() {
    static StderrSink sink;
    return sink;
}

// Returns a reference so that SetSink can assign through it; null stands for the stderr sink.
LogSink*& CurrentSink() {
    static LogSink* current = nullptr;
    return current;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    // Copies the text, so a sink may keep the entry after the caller's buffer is gone.
    sink()->Write(LogEntry{level, std::string(text)});
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Exception(const std::exception& e) {
    Write(LogLevel::Exception, e.what());
}
void Log::Exception(std::string_view text) {
    Write(LogLevel::Exception, text);
}

void Log::CurrentException() {
    try {
        // Rethrows the exception being handled to recover its type. With none active, this ends
        // the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        // Such an exception has no what() to read, so a fixed text is logged.
        Exception(std::string_view("unknown exception"));
    }
}

LogSink* Log::SetSink(LogSink* s) {
    LogSink* previous = CurrentSink();
    CurrentSink() = s;
    return previous;
}

LogSink* Log::sink() {
    LogSink* s = CurrentSink();
    return s ? s : &DefaultSink();
}

CapturingLogSink::CapturingLogSink() : previous_(Log::SetSink(this)) {}
CapturingLogSink::~CapturingLogSink() {
    Log::SetSink(previous_);
}

// Only stores the entry; nothing is passed on to the previous sink.
void CapturingLogSink::Write(const LogEntry& entry) {
    entries_.push_back(entry);
}

std::vector<std::string> CapturingLogSink::Texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.text);
    return out;
}

std::vector<std::string> CapturingLogSink::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

// Compares the whole text: "boom" does not match "boom!".
bool CapturingLogSink::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.text == text) return true;
    return false;
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text == text) return true;
    return false;
}

size_t CapturingLogSink::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine
