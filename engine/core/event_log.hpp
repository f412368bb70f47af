#pragma once
// The event log: one JSON object per line, each with the frame number and its kind. Headless
// runs print it with --events so scripts and tests can read what the game did.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::events {

// Every kind of event, with the text written as its "kind". Scripts and tests match on these
// texts, so a kind is added here once rather than spelled at each call.
#define FLOATWELL_EVENT_KINDS(X) \
    X(LOG, "log")                \
    X(ANALYTICS, "analytics")    \
    X(SCENE, "scene")            \
    X(STATE, "state")            \
    X(STORE, "store")            \
    X(SOUND, "sound")            \
    X(MUSIC, "music")            \
    X(AD, "ad")                  \
    X(OPEN_URL, "open_url")      \
    X(BLOCK, "block")            \
    X(PICKUP, "pickup")          \
    X(PLAYER, "player")          \
    X(RUMBLE, "rumble")          \
    X(DUMP, "dump")

#define FLOATWELL_EVENT_KIND_ENTRY_(name, text) name,
enum class EventKind { FLOATWELL_EVENT_KINDS(FLOATWELL_EVENT_KIND_ENTRY_) };
#undef FLOATWELL_EVENT_KIND_ENTRY_

constexpr std::string_view EventKindName(EventKind kind) {
#define FLOATWELL_EVENT_KIND_CASE_(name, text) \
    case EventKind::name:                      \
        return text;
    switch (kind) { FLOATWELL_EVENT_KINDS(FLOATWELL_EVENT_KIND_CASE_) }
#undef FLOATWELL_EVENT_KIND_CASE_
    return {};
}

// Ordered, so an event's fields read in the order they were given (frame, kind, then the rest).
using Json = nlohmann::ordered_json;
using Sink = std::function<void(const Json&)>;

// True when anyone listens; lets callers skip building an event nobody reads.
bool Enabled();
// Adds "frame" and "kind" to `fields` and hands the object to every sink.
void Emit(EventKind kind, Json fields = Json::object());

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
    std::vector<Json> OfKind(EventKind kind) const;

private:
    std::vector<Json> events_;
    int id_;
};

}  // namespace engine::events
