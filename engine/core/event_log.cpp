/*
 * Builds each event as a line of JSON and passes it to the registered sinks. An Event borrows a
 * writer from a shared pool when it is made, appends its fields there, and on Emit closes the
 * object and runs Deliver before the writer goes back. Sinks, pool and delivery depth sit in one
 * State shared by the whole program. A sink may log, add or remove sinks while it runs, so the
 * sink list keeps its size until the outermost delivery has ended.
 */
#include "engine/core/event_log.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine::events {

namespace {

struct SinkEntry {
    int id = 0;  // 0: removed while the sinks were being called
    Sink sink;
};

struct State {
    std::vector<SinkEntry> sinks;
    std::vector<SinkEntry> added;  // while delivering: joins the list once the event is out
    int delivering = 0;
    int nextId = 1;
    // One writer per event under way: a sink may log (and so emit) while it handles an event.
    struct Writer {
        // Held by pointer: an Event keeps the writer's address, which must survive the pool
        // growing under a nested event.
        std::unique_ptr<JsonWriter> writer;
        bool busy = false;
    };
    std::vector<Writer> writers;
};

State& S() {
    static State s;
    return s;
}

JsonWriter* TakeWriter() {
    auto& writers = S().writers;
    auto free = std::find_if(writers.begin(), writers.end(), [](auto& w) { return !w.busy; });
    if (free == writers.end()) {
        writers.push_back({std::make_unique<JsonWriter>()});
        free = writers.end() - 1;
    }
    free->busy = true;
    free->writer->Clear();
    return free->writer.get();
}

void GiveBack(JsonWriter* writer) {
    for (auto& w : S().writers)
        if (w.writer.get() == writer) w.busy = false;
}

void Deliver(const Logged& event) {
    State& s = S();
    ++s.delivering;
    // By index and up to the count at the start: a sink may add or remove sinks as it runs.
    const size_t count = s.sinks.size();
    for (size_t i = 0; i < count; ++i)
        if (s.sinks[i].id != 0) s.sinks[i].sink(event);
    // Counts nesting: a sink that emits takes it from 1 to 2 and back to 1, which returns here.
    // Only the outermost call, back at 0, may resize the list, since no sink is then running from
    // it.
    if (--s.delivering > 0) return;
    std::erase_if(s.sinks, [](const SinkEntry& e) { return e.id == 0; });
    for (SinkEntry& e : s.added) s.sinks.push_back(std::move(e));
    s.added.clear();
}

}  // namespace

std::optional<std::string_view> Logged::Raw(std::string_view key) const {
    for (const FieldText& f : fields)
        if (f.key == key) return line.substr(f.begin, f.end - f.begin);
    return std::nullopt;
}

std::optional<std::string_view> Logged::Text(std::string_view key) const {
    const auto raw = Raw(key);
    // The size check keeps size - 2 from wrapping: the 6 characters of "GAME" with its quotes give
    // substr(1, 4), and a lone character is refused.
    if (!raw || raw->size() < 2 || raw->front() != '"') return std::nullopt;
    const std::string_view text = raw->substr(1, raw->size() - 2);
    if (text.find('\\') != std::string_view::npos) return std::nullopt;
    return text;
}

Json Logged::Parse() const {
    return Json::parse(line);
}

// An entry with id 0 is no listener, while one waiting in the added list is.
bool Enabled() {
    const State& s = S();
    return !s.added.empty() ||
           std::any_of(s.sinks.begin(), s.sinks.end(), [](const SinkEntry& e) { return e.id; });
}

Event::Event(EventKind kind) : kind_(kind) {
    // Decided once: an event begun with no listener stays empty even if a sink joins before Emit.
    if (!Enabled()) return;
    writer_ = TakeWriter();
    writer_->BeginObject();
    const uint64_t frame = Runtime::HasCurrent() ? Runtime::Current().time().frameCount : 0;
    Put("frame", [frame](JsonWriter& w) { w.UInt(frame); });
    Put("kind", [kind](JsonWriter& w) { w.String(EventKindName(kind)); });
}

// Returns the writer of an event dropped without Emit; after Emit the pointer is already null.
Event::~Event() {
    if (writer_) GiveBack(writer_);
}

Event& Event::Field(std::string_view key, std::string_view text) {
    return Put(key, [text](JsonWriter& w) { w.String(text); });
}

Event& Event::Field(std::string_view key, bool value) {
    return Put(key, [value](JsonWriter& w) { w.Bool(value); });
}

Event& Event::Field(std::string_view key, double value) {
    return Put(key, [value](JsonWriter& w) { w.Double(value); });
}

Event& Event::Field(std::string_view key, std::nullptr_t) {
    return Put(key, [](JsonWriter& w) { w.Null(); });
}

Event& Event::Field(std::string_view key, const Json& value) {
    return Put(key, [&value](JsonWriter& w) { w.Value(value); });
}

Event& Event::Field(std::string_view key, const nlohmann::json& value) {
    return Put(key, [&value](JsonWriter& w) { w.Value(value); });
}

void Event::Emit() {
    if (!writer_) return;
    writer_->EndObject();
    writer_->Raw("\n");
    // The writer stays busy through Deliver, so an event logged by a sink takes another one and
    // these views keep their text.
    const std::string_view terminated = writer_->Text();
    Deliver({kind_, terminated.substr(0, terminated.size() - 1), terminated,
             std::span<const FieldText>(fields_, noted_)});
    // Emitted once: fields written after this go nowhere.
    GiveBack(writer_);
    writer_ = nullptr;
}

int AddSink(Sink sink) {
    State& s = S();
    // Ids start at 1, leaving 0 free to mark a removed entry.
    const int id = s.nextId++;
    (s.delivering ? s.added : s.sinks).push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    State& s = S();
    const auto same = [id](const SinkEntry& e) { return e.id == id; };
    // Deliver runs no sink from this list, so a waiting entry can go at once.
    std::erase_if(s.added, same);
    if (!s.delivering) {
        std::erase_if(s.sinks, same);
        return;
    }
    // A sink may remove itself while it runs: it is dropped once the event is out.
    for (SinkEntry& e : s.sinks)
        if (same(e)) e.id = 0;
}

Capture::Capture() {
    id_ = AddSink([this](const Logged& e) {
        lines_.emplace_back(e.line);
        events_.push_back(e.Parse());
    });
}
Capture::~Capture() {
    RemoveSink(id_);
}

std::vector<Json> Capture::OfKind(EventKind kind) const {
    std::vector<Json> out;
    for (auto& e : events_)
        if (e.value("kind", "") == EventKindName(kind)) out.push_back(e);
    return out;
}

}  // namespace engine::events
