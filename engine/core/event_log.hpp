#pragma once
// The event log: one JSON object per line, each with the frame number and its kind. Headless
// runs print it with --events so scripts and tests can read what the game did.
//
// An event is written field by field into a buffer the log keeps, and the sinks get the finished
// line: a run with the log attached allocates nothing for it once the buffers have grown.
//
//   events::Event(EventKind::PICKUP).Field("tag", tag).Field("x", x).Emit();
//
// Nobody listening, an Event writes nothing.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/json_writer.hpp"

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

// Where one field's value lies in an event's line.
struct FieldText {
    std::string_view key;
    size_t begin = 0, end = 0;
};

// One event as the sinks get it. The views last for the call only.
struct Logged {
    EventKind kind;
    std::string_view line;        // the JSON object
    std::string_view terminated;  // the same with its newline, for writing out in one go
    std::span<const FieldText> fields;
    // A field's text as written: "GAME" with its quotes, 42, true. None when the event has no
    // such field (or more fields than are noted: then Parse).
    std::optional<std::string_view> Raw(std::string_view key) const;
    // A text field's text, unquoted; none unless it is a text that needed no escapes.
    std::optional<std::string_view> Text(std::string_view key) const;
    // The fields, for a reader that needs more (this allocates).
    Json Parse() const;
};
using Sink = std::function<void(const Logged&)>;

// True when anyone listens; lets callers skip gathering what only an event would show.
bool Enabled();

// One event being written: "frame" and "kind" first, then the fields in the order given; Emit()
// hands the line to every sink. Text that is not valid UTF-8 (a damaged file's bytes quoted in an
// error line) is written with U+FFFD in place of the bad bytes, never refused.
class Event {
public:
    explicit Event(EventKind kind);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Event& Field(std::string_view key, std::string_view text);
    Event& Field(std::string_view key, const char* text) {
        return Field(key, std::string_view(text));
    }
    Event& Field(std::string_view key, const std::string& text) {
        return Field(key, std::string_view(text));
    }
    Event& Field(std::string_view key, bool value);
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Event& Field(std::string_view key,
                                                                             T value) {
        return Put(key, [value](JsonWriter& w) {
            if constexpr (std::is_signed_v<T>) {
                w.Int(value);
            } else {
                w.UInt(value);
            }
        });
    }
    Event& Field(std::string_view key, double value);
    Event& Field(std::string_view key, std::nullptr_t);
    // A whole JSON value (a list of objects, a table of parameters).
    Event& Field(std::string_view key, const Json& value);
    Event& Field(std::string_view key, const nlohmann::json& value);

    void Emit();

private:
    template <typename Write>
    Event& Put(std::string_view key, Write&& write) {
        if (!writer_) return *this;
        writer_->Key(key);
        const size_t begin = writer_->Text().size();
        write(*writer_);
        if (noted_ < kNoted) fields_[noted_++] = {key, begin, writer_->Text().size()};
        return *this;
    }

    // Enough for every event the game writes; a longer one is still written whole.
    static constexpr size_t kNoted = 16;
    EventKind kind_;
    JsonWriter* writer_ = nullptr;  // none while nobody listens
    FieldText fields_[kNoted];
    size_t noted_ = 0;
};

// Returns an id for RemoveSink. Sinks may be added and removed from inside a sink; a sink added
// there hears from the next event on.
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
    // The events as they were written, one line each.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<Json> OfKind(EventKind kind) const;

private:
    std::vector<Json> events_;
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace engine::events
