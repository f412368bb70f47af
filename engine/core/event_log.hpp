#pragma once
// The event log: one JSON object per line, each with the frame number and a kind ("log",
// "analytics", "scene", "state", "store", "sound", "music", "ad", ...). Headless runs print it
// with --events so scripts and tests can read what the game did.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::events {

// Ordered, so an event's fields read in the order they were given (frame, kind, then the rest).
using Json = nlohmann::ordered_json;
using Sink = std::function<void(const Json&)>;

// True when anyone listens; lets callers skip building an event nobody reads.
bool Enabled();
// Adds "frame" and "kind" to `fields` and hands the object to every sink.
void Emit(std::string_view kind, Json fields = Json::object());

// One event as one line of JSON. Text that is not valid UTF-8 (a damaged file's bytes quoted in
// an error line) is written with U+FFFD in place of the bad bytes, never refused.
std::string Line(const Json& event);

// Returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);

// Keeps what was emitted while it lives (for tests).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<Json>& Events() const { return events_; }
    std::vector<Json> OfKind(std::string_view kind) const;

private:
    std::vector<Json> events_;
    int id_;
};

}  // namespace engine::events
