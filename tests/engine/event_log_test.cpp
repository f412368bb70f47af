// The event log's lines: the same text nlohmann's dump() gives for the same values (tools and
// tests compare lines written both ways), and sinks that come and go while an event is out.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/core/event_log.hpp"
#include "engine/core/json_writer.hpp"

namespace {

using engine::events::EventKind;
using engine::events::Json;

std::string Written(const Json& value) {
    engine::JsonWriter w;
    w.Value(value);
    return std::string(w.Text());
}

std::string Dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(JsonWriter, WritesWhatTheLibraryDumps) {
    const Json values[] = {
        Json::object(),
        Json::array(),
        {{"frame", 12}, {"kind", "pickup"}, {"x", -12.f}, {"z", 10736.f}, {"combo", 42}},
        {{"pitch", 1.1087f}, {"tiny", 1e-7}, {"huge", 1e300}, {"whole", 1e16}, {"neg", -0.0}},
        {{"nan", std::nan("")}, {"inf", std::numeric_limits<double>::infinity()}},
        {{"big", std::numeric_limits<uint64_t>::max()},
         {"low", std::numeric_limits<int64_t>::min()}},
        {{"nested", {{"a", {1, 2.5, "x", nullptr, true, false}}, {"b", Json::object()}}}},
        {{"quotes \"and\" \\slashes/", "tab\tnew\nline\rform\fback\b bell\x07 del\x7f"}},
        {{"text", std::string("nul\0inside", 10)}},
        {{"utf8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8a"}},
    };
    for (const Json& v : values) EXPECT_EQ(Written(v), Dumped(v)) << Dumped(v);
    // A plain (unordered) object keeps its own, sorted, order.
    const nlohmann::json plain = {{"z", 1}, {"a", {{"y", 2}, {"b", 3}}}};
    engine::JsonWriter w;
    w.Value(plain);
    EXPECT_EQ(w.Text(), plain.dump());
}

// Damaged text: every bad sequence becomes one U+FFFD, and a byte that broke a sequence is read
// again on its own, exactly as the library does it.
TEST(JsonWriter, ReplacesInvalidUtf8AsTheLibraryDoes) {
    const std::string cases[] = {
        "a\xff"
        "b",
        "\xc3",                   // cut short at the end
        "\xc3(",                  // a lead byte followed by ASCII
        "\xe2\x82",               // two of three
        "\xe2\x82(\xe2\x82\xac",  // broken, then whole
        "\xc0\xaf",               // overlong
        "\xe0\x80\x80",           // overlong, three bytes
        "\xed\xa0\x80",           // a surrogate
        "\xf4\x90\x80\x80",       // past U+10FFFF
        "\xf5\x80",               // never a lead byte
        "\x80\x80",               // continuations alone
        "\xf0\x9f\x8c",           // four cut to three
        "\xf0\x9f\xc3\xa9",       // broken by the next character's lead byte
    };
    for (const std::string& text : cases) {
        const Json v = {{"text", text}};
        EXPECT_EQ(Written(v), Dumped(v)) << Dumped(v);
    }
    // And whatever else a damaged file may hold: random bytes, biased toward UTF-8's shapes.
    std::mt19937 random(7);
    const unsigned char pieces[] = {'a',  '"',  '\\', 0x01, 0x7f, 0x80, 0xbf, 0xc2, 0xc3, 0xdf,
                                    0xe0, 0xe2, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff, 0x9f, 0xa0};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(pieces[random() % std::size(pieces)]);
        const Json v = text;
        ASSERT_EQ(Written(v), Dumped(v)) << "round " << round;
    }
}

TEST(EventLog, AnEventIsOneLineWithItsFrameAndKindFirst) {
    engine::events::Capture capture;
    engine::events::Event(EventKind::PICKUP)
        .Field("tag", "collectableItem")
        .Field("x", -6.f)
        .Field("combo", 3)
        .Field("taken", true)
        .Field("value", nullptr)
        .Emit();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0],
              R"({"frame":0,"kind":"pickup","tag":"collectableItem","x":-6.0,"combo":3,)"
              R"("taken":true,"value":null})");
    EXPECT_EQ(capture.Events()[0]["combo"], 3);
}

TEST(EventLog, NobodyListeningNothingIsWritten) {
    ASSERT_FALSE(engine::events::Enabled());
    // No sink: a field is not even formatted, so this must not reach the writer.
    engine::events::Event(EventKind::LOG).Field("text", "unheard").Emit();
    engine::events::Capture capture;
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(EventLog, SinksMayComeGoAndEmitWhileAnEventIsOut) {
    engine::events::Capture capture;
    int late = 0;
    int lateSink = 0;
    int selfSink = 0;
    std::vector<std::string> heard;
    selfSink = engine::events::AddSink([&](const engine::events::Logged& e) {
        // Hears one event, then leaves, adds a latecomer and logs about it.
        engine::events::RemoveSink(selfSink);
        lateSink = engine::events::AddSink([&](const engine::events::Logged&) { ++late; });
        engine::events::Event(EventKind::LOG).Field("text", "inside").Emit();
        // Read after the inner event: its line must not have been written over this one.
        heard.emplace_back(e.line);
    });
    engine::events::Event(EventKind::STATE).Field("name", "GAME").Emit();
    engine::events::Event(EventKind::STATE).Field("name", "MENU").Emit();
    engine::events::RemoveSink(lateSink);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], capture.Lines()[0]);
    // The latecomer came in during the first event: it heard the second only.
    EXPECT_EQ(late, 1);
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_NE(capture.Lines()[0].find(R"("name":"GAME")"), std::string::npos);
    EXPECT_NE(capture.Lines()[1].find(R"("text":"inside")"), std::string::npos);
    EXPECT_NE(capture.Lines()[2].find(R"("name":"MENU")"), std::string::npos);
}

}  // namespace
