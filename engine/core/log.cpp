/*
 * Sends each log line to stderr, when the console is on, and then to the registered sinks in the
 * order they were added. One process-wide state holds the sink list and the console switch.
 * LogCapture is a sink that registers itself for its own lifetime and keeps copies of the lines
 * for later queries.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<LogSink*> sinks;
    bool console = true;
};
// Built on first use, so a sink may register even while other static objects are still being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace Log {
void Write(LogLevel level, std::string_view text) {
    auto& state = State();
    if (state.console) {
        // A string_view need not end in a zero byte, so both lengths are passed explicitly.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    // A sink may add or remove sinks while writing; iterate over a copy of the list, kept on
    // the stack for the usual handful of sinks so a log line in a run allocates nothing.
    constexpr size_t kFewSinks = 16;
    if (state.sinks.size() <= kFewSinks) {
        LogSink* sinks[kFewSinks];
        const size_t n = state.sinks.size();
        std::copy(state.sinks.begin(), state.sinks.end(), sinks);
        for (size_t i = 0; i < n; ++i) sinks[i]->Write(level, text);
        return;
    }
    // With 17 sinks or more the copy goes to the heap. In both branches a sink added during the
    // loop first hears the next line.
    auto sinks = state.sinks;
    for (LogSink* sink : sinks) sink->Write(level, text);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void AddSink(LogSink* sink) { State().sinks.push_back(sink); }
void RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Removes every entry for this sink, as AddSink doesn't check for duplicates; an unknown
    // pointer changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
void SetConsoleEnabled(bool enabled) { State().console = enabled; }
}  // namespace Log

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view text) {
    // The view may not outlive the call, so the text is copied.
    lines_.push_back({level, std::string(text)});
}

bool LogCapture::Contains(std::string_view text) const {
    // Matches whole lines, not parts of them: "door" does not find "door open".
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
