#include "game/services/analytics_sink.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/event_log.hpp"
#include "engine/platform/paths.hpp"

engine::events::Json ParamsJson(const std::vector<AnalyticsParameter>& params) {
    engine::events::Json out = engine::events::Json::object();
    // An SDK takes the list as given: the order stays, and a name given twice is sent twice.
    // Appending to the object's own list keeps both, where a keyed insert would merge them.
    auto& fields = out.get_ref<engine::events::Json::object_t&>();
    fields.reserve(params.size());
    for (const auto& param : params)
        std::visit([&](const auto& v) { fields.emplace_back(param.name, v); }, param.value);
    return out;
}

LocalAnalyticsSink::LocalAnalyticsSink(std::string folder) {
    if (folder.empty()) return;
    if (!engine::paths::EnsureDirectory(folder)) return;
    path_ = engine::paths::JoinPath(folder, "analytics.jsonl");
    out_.open(path_, std::ios::app);
}

void LocalAnalyticsSink::LogEvent(const std::string& name,
                                  const std::vector<AnalyticsParameter>& params) {
    const engine::events::Json fields = ParamsJson(params);
    engine::events::Event(engine::events::EventKind::ANALYTICS)
        .Field("name", name)
        .Field("params", fields)
        .Emit();
    if (!path_.empty()) {
        if (!out_) throw std::runtime_error("cannot write " + path_);
        engine::JsonWriter line(256);
        line.BeginObject();
        line.Key("name");
        line.String(name);
        line.Key("params");
        line.Value(fields);
        line.EndObject();
        out_ << line.Text() << '\n';
        out_.flush();
    }
}
