/*
 * Checks which analytics events leave the manager, with which parameters, and how they are written
 * out. The manager tests send through static calls into a sink that keeps the events in memory,
 * then compare names, parameters and log lines. The static sink and permission flag are shared by
 * the whole process, so the fixture sets them before each test and puts them back afterwards. The
 * remaining tests need no manager: they check number formatting, and the local sink's output both
 * in the event log and in its file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/services/analytics_sink.hpp"

using Wrapper = AnalyticsManager::ParameterWrapper;

namespace {

// Keeps each event as it arrived, or throws when `fail` is set, to stand for a sink that cannot
// write.
class RecordingSink : public AnalyticsSink {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };
    std::vector<Event> events;
    bool fail = false;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override {
        if (fail) throw std::runtime_error("disk full");
        events.push_back({name, params});
    }
    // Returns the first parameter of that name as text. "<missing>" also comes back for a double,
    // since just strings and integers are converted; an event index out of range throws.
    std::string Param(size_t event, const std::string& name) const {
        for (auto& p : events.at(event).params)
            if (p.name == name) {
                if (auto* s = std::get_if<std::string>(&p.value)) return *s;
                if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
            }
        return "<missing>";
    }
};

// Installs a new recording sink and a manager for each test. The sink is shared with the manager
// class, so the test can read it while events are being sent.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsManager::analyticsAllowed = false;
        sink = std::make_shared<RecordingSink>();
        AnalyticsManager::SetSink(sink);
        manager = engine::GameObject::Create("analytics")->AddComponent<AnalyticsManager>();
        manager->Init();
    }
    void TearDown() override {
        // One test has already called Clear by the time this runs, so Clear must allow a second
        // call.
        manager->Clear();
        AnalyticsManager::analyticsAllowed = false;
        AnalyticsManager::SetSink(nullptr);
    }
    engine::Runtime rt;
    engine::LogCapture log;
    std::shared_ptr<RecordingSink> sink;
    AnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsTest, CoinBalanceChangesAreEarnOrSpend) {
    // The arguments are the old and the new balance: 120 to 70 is a spend of 50 that leaves 70.
    // Next, 70 to 100 is an earning of 30, with the extra list added to the event's own
    // parameters.
    AnalyticsManager::SendEconomicBalanceAnalytics(120, 70, "BUY POWERUP", false, nullptr);
    AnalyticsManager::ParameterList extra{Wrapper("Level", "SUNNY_SPLASH"),
                                          Wrapper("Difficulty", "EASY")};
    AnalyticsManager::SendEconomicBalanceAnalytics(70, 100, "LEVEL REWARD", true, &extra);
    AnalyticsManager::SendEconomicBalanceAnalytics(100, 100, "SAME", false, nullptr);
    ASSERT_EQ(sink->events.size(), 3u);
    EXPECT_EQ(sink->events[0].name, "SPEND_MONEY");
    EXPECT_EQ(sink->Param(0, "REASON"), "BUY POWERUP");
    EXPECT_EQ(sink->Param(0, "MONEY_AMOUNT"), "50");
    EXPECT_EQ(sink->Param(0, "BALANCE"), "70");
    EXPECT_EQ(sink->events[1].name, "EARN_MONEY");
    EXPECT_EQ(sink->Param(1, "MONEY_AMOUNT"), "30");
    EXPECT_EQ(sink->Param(1, "Level"), "SUNNY_SPLASH");
    EXPECT_EQ(sink->Param(1, "Difficulty"), "EASY");
    EXPECT_EQ(sink->events[2].name, "SPEND_MONEY") << "an unchanged balance counts as spending 0";
    EXPECT_EQ(log.Count("Jelbo: Analytics Sent"), 3);
}

TEST_F(AnalyticsTest, AnEmptyTextDropsTheWholeEventSilently) {
    AnalyticsManager::SendEconomicBalanceAnalytics(10, 20, "", false, nullptr);
    // One empty value is enough to drop the event, although Difficulty beside it is filled in.
    AnalyticsManager::ParameterList params{Wrapper("Level", ""), Wrapper("Difficulty", "EASY")};
    AnalyticsManager::SendCustomEvent("START_LEVEL", &params);
    EXPECT_TRUE(sink->events.empty());
    // The drop must leave no error line, in contrast to the missing lists in the next test.
    for (auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_TRUE(log.Contains("Jelbo: Analytics Sent")) << "reported as sent even when dropped";
}

TEST_F(AnalyticsTest, MissingOrEmptyListsAreReported) {
    AnalyticsManager::SendCustomEvent("X", nullptr);
    AnalyticsManager::ParameterList none;
    AnalyticsManager::SendCustomEvent("Y", &none);
    // True announces extra parameters and the null pointer fails to deliver them. That is the
    // third error, but here the event itself is sent.
    AnalyticsManager::SendEconomicBalanceAnalytics(1, 2, "R", true, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Erorr: parameter array is null"));
    int errors = 0;
    // Adds 1 for each error line: the null list, the empty list and the announced extras.
    for (auto& line : log.Lines()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 3);
    ASSERT_EQ(sink->events.size(), 1u) << "the balance event still goes without its extras";
}

TEST_F(AnalyticsTest, FtueStepsAreNumberedFromZero) {
    AnalyticsManager::SendFTUE("tutorial");
    AnalyticsManager::SendFTUE("first run");
    // Each step sends two events, FTUE_STEP and then ftue_landmark, so two steps make four and the
    // landmarks sit at 1 and 3.
    ASSERT_EQ(sink->events.size(), 4u);
    EXPECT_EQ(sink->events[0].name, "FTUE_STEP");
    EXPECT_EQ(sink->events[1].name, "ftue_landmark");
    EXPECT_EQ(sink->Param(1, "step_number"), "0");
    EXPECT_EQ(sink->Param(3, "step_number"), "1");
}

TEST_F(AnalyticsTest, SinkFailuresNeverReachTheCaller) {
    // The sink now throws on each event. The call below must come back normally, with the
    // exception's text in the log.
    sink->fail = true;
    AnalyticsManager::SetCurrentScreenName("MainMenu");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error sending analytics: disk full"));
}

TEST_F(AnalyticsTest, WithoutAManagerNothingIsSent) {
    // The sink stays installed, so it is the missing manager that stops the event.
    manager->Clear();
    AnalyticsManager::SetCurrentScreenName("MainMenu");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AnalyticsManager is null"));
    EXPECT_TRUE(sink->events.empty());
}

// At most two decimals, without trailing zeros or a leading zero: 0.5 gives ".5" and 0 gives an
// empty text. Halves go away from zero as written in decimal: -1.005 becomes "-1.01" although the
// nearest double lies slightly closer to zero. 99.999 carries over to "100".
TEST(AnalyticsFormatTest, DoublesUseAtMostTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    for (Case c :
         {Case{2.5, "2.5"}, Case{3.0, "3"}, Case{2.345, "2.35"}, Case{0.5, ".5"},
          Case{-1.005, "-1.01"}, Case{99.999, "100"}, Case{0.0, ""}, Case{12.3456, "12.35"}}) {
        EXPECT_EQ(FormatHashDotHash(c.value), c.text) << c.value;
        EXPECT_EQ(Wrapper("x", c.value).GetValue(), c.text);
    }
    EXPECT_EQ(Wrapper("n", int64_t{42}).GetValue(), "42");
    EXPECT_TRUE(Wrapper("s", "").GetIsNull());
}

// The local sink writes what an SDK would receive: the parameters in list order, a repeated
// name kept twice, alike in the event log and in analytics.jsonl.
TEST(LocalAnalyticsSinkTest, ParametersKeepTheirOrderAndRepeatedNames) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory, and removing
    // it first clears what an interrupted run may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    struct Case {
        std::vector<AnalyticsParameter> params;
        const char* line;
    };
    const Case cases[] = {
        {{{"REASON", std::string("BUY")}, {"MONEY_AMOUNT", int64_t{50}}, {"BALANCE", 70.5}},
         R"({"name":"E","params":{"REASON":"BUY","MONEY_AMOUNT":50,"BALANCE":70.5}})"},
        {{{"b", int64_t{1}}, {"a", int64_t{2}}, {"b", int64_t{3}}},
         R"({"name":"E","params":{"b":1,"a":2,"b":3}})"},
        {{}, R"({"name":"E","params":{}})"},
    };
    {
        engine::events::Capture events;
        // The sink lives in this inner block, so it is gone before the file is read back below.
        LocalAnalyticsSink sink(dir.string());
        for (const Case& c : cases) sink.LogEvent("E", c.params);
        // As written: a parsed line would merge the repeated names.
        std::vector<std::string> logged;
        for (const std::string& line : events.Lines())
            if (line.find(R"("kind":"analytics")") != std::string::npos) logged.push_back(line);
        ASSERT_EQ(logged.size(), std::size(cases));
        for (size_t i = 0; i < logged.size(); ++i) {
            engine::events::Json expected = engine::events::Json::object();
            expected["name"] = "E";
            expected["params"] = ParamsJson(cases[i].params);
            // The logged line has other fields in front, so just its end is compared.
            EXPECT_TRUE(logged[i].ends_with(R"("params":)" + expected["params"].dump() + "}"))
                << logged[i];
            // The expected object is built with ParamsJson too, so this compares it with literal
            // text; without it, a mistake in that function could agree with itself.
            EXPECT_EQ(expected.dump(), cases[i].line);
        }
    }
    std::ifstream file(dir / "analytics.jsonl");
    std::string line;
    for (const Case& c : cases) {
        // One event makes one line, in the order sent.
        ASSERT_TRUE(std::getline(file, line));
        EXPECT_EQ(line, c.line);
    }
    fs::remove_all(dir);
}

// Text from a damaged file may hold bytes that are not UTF-8; the lines are still written, with
// U+FFFD in their place, and the game goes on.
TEST(LocalAnalyticsSinkTest, InvalidUtf8IsReplacedNotRefused) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-analytics-utf8-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    struct Case {
        std::string text;
        std::string written;
    };
    // These three bytes are U+FFFD in UTF-8.
    const std::string bad = "\xef\xbf\xbd";
    // Four kinds of text: plain; a stray byte in the middle, with the literal split so that the b
    // is not read as another hex digit; a lead byte with nothing after it; and a valid two-byte
    // character, which must come through unchanged.
    const Case cases[] = {{"ok", "ok"},
                          {"a\xff"
                           "b",
                           "a" + bad + "b"},
                          {"\xc3", bad},
                          {"caf\xc3\xa9", "caf\xc3\xa9"}};
    {
        engine::events::Capture events;
        LocalAnalyticsSink sink(dir.string());
        // Bad bytes must not raise an exception, and must not cost the event its line: the count
        // below expects one for each case.
        for (const Case& c : cases) EXPECT_NO_THROW(sink.LogEvent("E", {{"Motive", c.text}}));
        std::vector<std::string> logged;
        for (const std::string& line : events.Lines())
            if (line.find(R"("kind":"analytics")") != std::string::npos) logged.push_back(line);
        ASSERT_EQ(logged.size(), std::size(cases));
        for (size_t i = 0; i < logged.size(); ++i)
            EXPECT_TRUE(logged[i].ends_with(R"("params":{"Motive":")" + cases[i].written + "\"}}"))
                << logged[i];
    }
    std::ifstream file(dir / "analytics.jsonl");
    std::string line;
    for (const Case& c : cases) {
        ASSERT_TRUE(std::getline(file, line));
        // The file must hold the same replaced text as the event log.
        EXPECT_EQ(line, R"({"name":"E","params":{"Motive":")" + c.written + "\"}}");
    }
    fs::remove_all(dir);
}

}  // namespace
