#include "engine/core/event_log.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine::events {

namespace {
struct State {
    std::vector<std::pair<int, Sink>> sinks;
    int nextId = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Enabled() { return !S().sinks.empty(); }

void Emit(EventKind kind, Json fields) {
    if (!Enabled()) return;
    Json event = Json::object();
    event["frame"] = Runtime::HasCurrent() ? Runtime::Current().time().frameCount : 0;
    event["kind"] = std::string(EventKindName(kind));
    for (auto& [key, value] : fields.items()) event[key] = std::move(value);
    auto sinks = S().sinks;
    for (auto& [id, sink] : sinks) sink(event);
}

std::string Line(const Json& event) { return event.dump(-1, ' ', false, Json::error_handler_t::replace); }

int AddSink(Sink sink) {
    int id = S().nextId++;
    S().sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    auto& sinks = S().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [&](auto& p) { return p.first == id; }),
                sinks.end());
}

Capture::Capture() { id_ = AddSink([this](const Json& e) { events_.push_back(e); }); }
Capture::~Capture() { RemoveSink(id_); }

std::vector<Json> Capture::OfKind(EventKind kind) const {
    std::vector<Json> out;
    for (auto& e : events_)
        if (e.value("kind", "") == EventKindName(kind)) out.push_back(e);
    return out;
}

}  // namespace engine::events
