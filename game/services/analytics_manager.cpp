/*
 * Turns game happenings into named events with typed parameters and hands them to one replaceable
 * sink shared by the whole program. Init registers the manager, permits sending and fills the
 * table of event names. Senders with several parameters build a list and pass it through
 * SendCustomEvent to SendWrapped, which checks it and unwraps the values. Deliver is the one place
 * that logs to the sink; screen names, message events and bare events go to it directly.
 */
#include "game/services/analytics_manager.hpp"

#include <charconv>
#include <cmath>
#include <exception>

#include "engine/core/log.hpp"

using engine::Log::Error;
using engine::Log::Info;

namespace {
// Built on first use, so it exists however early an event or SetSink comes; after SetSink with
// null, Deliver drops events.
std::shared_ptr<AnalyticsSink>& Sink() {
    static std::shared_ptr<AnalyticsSink> sink = std::make_shared<LocalAnalyticsSink>("");
    return sink;
}
}  // namespace

// Writes a number with at most two decimals and no padding zeros: 0.5 gives .5, 3 gives 3, and 0
// gives empty text. Working on the decimal digits makes 1.005 round to 1.01, although its binary
// value lies slightly below 1.005.
std::string FormatHashDotHash(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Round the shortest exact decimal form, half away from zero, as the format does.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), std::abs(value), std::chars_format::fixed);
    std::string digits(buf, res.ptr);
    std::string whole = digits, frac;
    if (auto dot = digits.find('.'); dot != std::string::npos) {
        whole = digits.substr(0, dot);
        frac = digits.substr(dot + 1);
    }
    bool roundUp = frac.size() > 2 && frac[2] >= '5';
    frac = frac.substr(0, std::min<size_t>(2, frac.size()));
    // Padded to two places so that joining the parts counts hundredths: 3.5 becomes 350.
    frac.resize(2, '0');
    std::string number = whole + frac;  // as an integer of hundredths
    if (roundUp) {
        int i = static_cast<int>(number.size()) - 1;
        while (i >= 0 && number[i] == '9') number[i--] = '0';
        // The carry ran past the front: 9.999 is cut to 999, turns into 000 and becomes 1000,
        // which is printed as 10.
        if (i < 0) {
            number.insert(number.begin(), '1');
        } else {
            ++number[i];
        }
    }
    whole = number.substr(0, number.size() - 2);
    frac = number.substr(number.size() - 2);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "" : whole.substr(nz);
    std::string out = whole;
    if (!frac.empty()) out += "." + frac;
    // No sign without digits: -0.001 rounds to empty text, not to a lone minus.
    if (!out.empty() && value < 0) out = "-" + out;
    return out;
}

AnalyticsManager::ParameterWrapper::ParameterWrapper(std::string name, std::string value)
    : parameterName(std::move(name)), parameterType(ParameterType::STRING) {
    // An empty value marks the wrapper null, and SendWrapped then drops the whole event it belongs
    // to.
    if (value.empty()) {
        isNull = true;
        return;
    }
    parameter = AnalyticsParameter{parameterName, std::move(value)};
}

AnalyticsManager::ParameterWrapper::ParameterWrapper(std::string name, int64_t value)
    : parameterName(std::move(name)), parameterValue(std::to_string(value)), parameterType(ParameterType::LONG) {
    parameter = AnalyticsParameter{parameterName, value};
}

AnalyticsManager::ParameterWrapper::ParameterWrapper(std::string name, double value)
    : parameterName(std::move(name)), parameterValue(FormatHashDotHash(value)), parameterType(ParameterType::DOUBLE) {
    parameter = AnalyticsParameter{parameterName, value};
}

void AnalyticsManager::SetSink(std::shared_ptr<AnalyticsSink> sink) { Sink() = std::move(sink); }

void AnalyticsManager::Init() {
    if (!Register()) return;
    analyticsAllowed = true;
    eventsDictionary.clear();
    for (AnalyticsEventTypes t : {AnalyticsEventTypes::NONE, AnalyticsEventTypes::FTUE_STEP, AnalyticsEventTypes::EARN_MONEY,
                                  AnalyticsEventTypes::SPEND_MONEY, AnalyticsEventTypes::ENTER_ACTIVITY,
                                  AnalyticsEventTypes::VIDEO_REWARD}) {
        eventsDictionary[t] = std::string(EnumName(t));
    }
    initialized = true;
}

bool AnalyticsManager::CheckInstance() {
    if (Instance()) return true;
    Error("AnalyticsManager is null");
    return false;
}

void AnalyticsManager::Deliver(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    // Standard exceptions thrown by the sink end here as a log line, so callers carry on.
    try {
        if (Sink()) Sink()->LogEvent(name, params);
    } catch (const std::exception& e) {
        Error(std::string("Error sending analytics: ") + e.what());
    }
}

void AnalyticsManager::SendWrapped(const std::string& name, const ParameterList* params) {
    if (!analyticsAllowed) return;
    if (!params) {
        Error("Error: analytics parameter list is null");
        return;
    }
    if (params->empty()) {
        Error("Error: analytics parameter list is empty");
        return;
    }
    std::vector<AnalyticsParameter> collected;
    collected.reserve(params->size());
    for (const auto& w : *params) {
        // All or nothing: one null entry discards the event, without a log line.
        if (!w || w->isNull || !w->parameter) return;
        collected.push_back(*w->parameter);
    }
    Deliver(name, collected);
}

void AnalyticsManager::SetCurrentScreenName(const std::string& screenName, const std::string&) {
    if (!CheckInstance() || !analyticsAllowed) return;
    Deliver(kScreenViewEvent, {AnalyticsParameter{"sceneName", screenName}});
    Info("Analytics current screen: " + screenName);
}

void AnalyticsManager::SendCustomEvent(const std::string& eventName, const ParameterList* params) {
    if (!CheckInstance()) return;
    SendWrapped(eventName, params);
}

void AnalyticsManager::SendCustomEvent(AnalyticsEventTypes eventType, const ParameterList* params) {
    if (!CheckInstance()) return;
    if (!analyticsAllowed) return;
    auto it = eventsDictionary.find(eventType);
    SendWrapped(it != eventsDictionary.end() ? it->second : std::string(EnumName(eventType)), params);
}

void AnalyticsManager::SendCustomEvent(AnalyticsEventTypes eventType, const std::string& _message) {
    if (!CheckInstance()) return;
    auto it = eventsDictionary.find(eventType);
    // An event type missing from the table falls back to the enum's name, which is the same text
    // Init stores.
    std::string name = it != eventsDictionary.end() ? it->second : std::string(EnumName(eventType));
    Deliver(name, {AnalyticsParameter{"Motive", _message}});
}

void AnalyticsManager::SendEconomicBalanceAnalytics(int _previousAmount, int _currentAmount, const std::string& _reason,
                                                    bool _hasMoreParameters, const ParameterList* _extraParamters) {
    if (!CheckInstance()) return;
    Info("Jelbo: Sending Analytics");
    // Widened before subtracting, so going from 2000000000 to -2000000000 gives 4000000000 instead
    // of overflowing int.
    const int64_t difference = std::llabs(static_cast<int64_t>(_currentAmount) - _previousAmount);
    // Amounts travel as text. Going from 500 to 350 sends MONEY_AMOUNT 150 and BALANCE 350 as
    // SPEND_MONEY; an unchanged balance also goes out as SPEND_MONEY, with amount 0.
    ParameterList params{ParameterWrapper("REASON", _reason),
                         ParameterWrapper("MONEY_AMOUNT", std::to_string(difference)),
                         ParameterWrapper("BALANCE", std::to_string(_currentAmount))};
    if (_hasMoreParameters) {
        if (!_extraParamters) {
            Error("Erorr: parameter array is null");
        } else {
            // Null extras are skipped, since SendWrapped would discard the whole event for one of
            // them.
            for (const auto& extra : *_extraParamters)
                if (extra) params.push_back(extra);
        }
    }
    SendCustomEvent(_currentAmount > _previousAmount ? AnalyticsEventTypes::EARN_MONEY : AnalyticsEventTypes::SPEND_MONEY,
                    &params);
    Info("Jelbo: Analytics Sent");
}

void AnalyticsManager::SendFTUE(const std::string& step_name) {
    if (!CheckInstance() || !analyticsAllowed) return;
    AnalyticsManager* self = Instance();
    ParameterList step{ParameterWrapper("STEP", step_name)};
    SendCustomEvent(AnalyticsEventTypes::FTUE_STEP, &step);
    // Carries the count before this step and raises it afterwards, so landmarks number the steps
    // in sending order; nothing is counted while sending is not allowed.
    ParameterList landmark{ParameterWrapper("step_number", static_cast<int64_t>(self->FtueCounter))};
    SendCustomEvent("ftue_landmark", &landmark);
    ++self->FtueCounter;
}

void AnalyticsManager::SendEnterActivity(const std::string& activityName) {
    if (!CheckInstance()) return;
    ParameterList params{ParameterWrapper("Activity", activityName)};
    SendCustomEvent(AnalyticsEventTypes::ENTER_ACTIVITY, &params);
}

void AnalyticsManager::SendAdAnalyticsEvent(AdType _adType, const std::string& _motive, int _adState) {
    if (!CheckInstance()) return;
    ParameterList params{ParameterWrapper("ad_type", std::string(EnumName(_adType))),
                         ParameterWrapper("ad_name", _motive),
                         ParameterWrapper("ad_state", static_cast<int64_t>(_adState))};
    SendCustomEvent("ad_view", &params);
}

// Goes straight to Deliver because SendWrapped refuses an empty parameter list.
void AnalyticsManager::SendEvent(const std::string& _eventName) { Deliver(_eventName, {}); }
