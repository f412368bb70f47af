#pragma once
// The game's only path to analytics: named event kinds, parameters that drop an event rather
// than send it half-empty, the current screen at every scene load, and every change of the coin
// balance as an earn or spend event.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.hpp"
#include "game/core/initializable.hpp"
#include "game/services/analytics_sink.hpp"

#define FLOATWELL_ANALYTICS_EVENT_TYPES(X) \
    X(NONE, 0)                             \
    X(FTUE_STEP, 1)                        \
    X(EARN_MONEY, 2)                       \
    X(SPEND_MONEY, 3)                      \
    X(ENTER_ACTIVITY, 4)                   \
    X(VIDEO_REWARD, 5)
FLOATWELL_ENUM(AnalyticsEventTypes, int, FLOATWELL_ANALYTICS_EVENT_TYPES)

// Kinds of ad, as the ad policy names them for analytics.
#define FLOATWELL_AD_TYPES(X) \
    X(INTERSTITIAL, 0)        \
    X(REWARDED, 1)
FLOATWELL_ENUM(AdType, int, FLOATWELL_AD_TYPES)

// Formats a double as "#.##": at most two decimals, no trailing zeros, no zero before the point.
std::string FormatHashDotHash(double value);

class AnalyticsManager : public Floatwell::Utils::InitializableSingleton<AnalyticsManager> {
public:
    static constexpr std::string_view kTypeName = "AnalyticsManager";

    class ParameterWrapper {
    public:
        enum class ParameterType { STRING = 0, LONG = 1, DOUBLE = 2 };
        ParameterWrapper(std::string name, std::string value);
        ParameterWrapper(std::string name, const char* value) : ParameterWrapper(std::move(name), std::string(value ? value : "")) {}
        ParameterWrapper(std::string name, int64_t value);
        ParameterWrapper(std::string name, int value) : ParameterWrapper(std::move(name), static_cast<int64_t>(value)) {}
        ParameterWrapper(std::string name, double value);

        const std::optional<AnalyticsParameter>& GetParameter() const { return parameter; }
        ParameterType GetParameterType() const { return parameterType; }
        bool GetIsNull() const { return isNull; }
        const std::string& GetValue() const { return parameterValue; }

        std::optional<AnalyticsParameter> parameter;
        std::string parameterName;
        std::string parameterValue;
        bool isNull = false;
        ParameterType parameterType = ParameterType::STRING;
    };
    // Entries may be missing, as in a list a caller filled in part.
    using ParameterList = std::vector<std::optional<ParameterWrapper>>;

    void Init() override;

    static void SetCurrentScreenName(const std::string& screenName, const std::string& screenClass = {});
    static void SendCustomEvent(const std::string& eventName, const ParameterList* customEventParameters);
    static void SendCustomEvent(AnalyticsEventTypes eventType, const ParameterList* customEventParameters);
    static void SendCustomEvent(AnalyticsEventTypes eventType, const std::string& _message);
    static void SendEconomicBalanceAnalytics(int _previousAmount, int _currentAmount, const std::string& _reason,
                                             bool _hasMoreParameters, const ParameterList* _extraParamters);
    static void SendFTUE(const std::string& step_name);
    static void SendEnterActivity(const std::string& activityName);
    static void SendAdAnalyticsEvent(AdType _adType, const std::string& _motive, int _adState);
    static void SendEvent(const std::string& _eventName);
    static AnalyticsManager* GetInstance() { return Instance(); }

    // The SDK stand-in every event goes to; the world sets the local sink at start-up.
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);

    static inline bool analyticsAllowed = false;
    static inline std::map<AnalyticsEventTypes, std::string> eventsDictionary;
    int FtueCounter = 0;

private:
    static bool CheckInstance();
    static void Deliver(const std::string& name, const std::vector<AnalyticsParameter>& params);
    static void SendWrapped(const std::string& name, const ParameterList* params);
};
