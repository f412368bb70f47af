#pragma once
// Where analytics events go. The game speaks to this as it would to an analytics SDK; our sink
// writes each event as one JSON line to a file beside the save and to the event log.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/event_log.hpp"

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // May throw when the event cannot be recorded; the analytics manager reports it.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& params) = 0;
};

// An event's parameters as one JSON object, in list order, repeated names kept.
engine::events::Json ParamsJson(const std::vector<AnalyticsParameter>& params);

// analytics.jsonl in the given folder (none: event log only).
class LocalAnalyticsSink : public AnalyticsSink {
public:
    explicit LocalAnalyticsSink(std::string folder);
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;
    const std::string& FilePath() const { return path_; }

private:
    std::string path_;
    std::ofstream out_;
};

// The name our sink gives the screen-view event.
inline constexpr const char* kScreenViewEvent = "screen_view";
