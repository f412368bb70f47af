#include "game/services/analytics_sink.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/event_log.hpp"
#include "engine/platform/paths.hpp"

LocalAnalyticsSink::LocalAnalyticsSink(std::string folder) {
    if (folder.empty()) return;
    if (!engine::paths::EnsureDirectory(folder)) return;
    path_ = engine::paths::JoinPath(folder, "analytics.jsonl");
    out_.open(path_, std::ios::app);
}

void LocalAnalyticsSink::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    nlohmann::json p = nlohmann::json::object();
    for (const auto& param : params) {
        std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
    }
    engine::events::Emit(engine::events::EventKind::ANALYTICS, {{"name", name}, {"params", p}});
    if (!path_.empty()) {
        if (!out_) throw std::runtime_error("cannot write " + path_);
        out_ << nlohmann::json{{"name", name}, {"params", p}}.dump() << '\n';
        out_.flush();
    }
}
