/*
 * Reads a script of input steps from JSON and plays it against the runtime, frame by frame.
 * LoadScriptFile checks the whole document up front, so a malformed step is reported before
 * anything is played. ScriptRunner then performs the steps in order from BeforeFrame, which has to
 * be called once ahead of each frame. Between those calls its log and event sinks note what the
 * waiting steps look for, and the next BeforeFrame reads these notes.
 */
#include "app/script.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "app/scene_paths.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/message_text.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/json_reader.hpp"
#include "game/services/local_ad_service.hpp"

using nlohmann::json;

namespace {

// A recording of a window run writes each frame's length and pointer, under 400 KB a minute: this
// holds over forty minutes of play, and its steps stay a few hundred megabytes as they are read.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
// At 1000 frames a second this makes 3,600,000 frames, far inside an int.
constexpr double kMostDragSeconds = 3600;

// Throws for the step with this number, counted from 1 as in ParseScript. Callers rely on it not
// returning: they use the checked value right after.
[[noreturn]] void Bad(int number, const std::string& why) {
    throw std::invalid_argument("script step " + std::to_string(number) + ": " + why);
}

// Casting a double beyond the float range is undefined, not infinity: such a number is refused.
bool IsFloat(const json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::abs(d) <= static_cast<double>(FLT_MAX);
}

// A whole number the step can hold, never one wrapped into range (4294967296 is not 0).
std::optional<int> WholeNumber(const json& v) {
    // Unsigned values are tested first because reading a huge one as int64_t would wrap:
    // 18446744073709551615 would come out as -1 and pass the range test below. A number written
    // with a fraction, such as 3.0, is refused.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
    } else if (!v.is_number_integer() || v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX) {
        return std::nullopt;
    }
    return v.get<int>();
}

glm::vec2 Point(const json& v, int number, const char* what) {
    // The order matters: the elements may be read only once the value is known to be an array of
    // two.
    if (!v.is_array() || v.size() != 2 || !IsFloat(v[0]) || !IsFloat(v[1]))
        Bad(number, std::string(what) + " must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

std::string Text(const json& v, int number, const char* what) {
    if (!v.is_string() || v.get<std::string>().empty())
        Bad(number, std::string(what) + " needs a non-empty text");
    return v.get<std::string>();
}

// Whether the event's field holds `value`, read from the field's text as written: numbers
// compare by value (1 == 1.0). Only a list or an object is parsed.
bool FieldHolds(const engine::events::Logged& logged, const std::string& key, const json& value) {
    // A field the event lacks matches nothing, not even a pattern value of null.
    const auto raw = logged.Raw(key);
    if (!raw) return false;
    switch (value.type()) {
        case json::value_t::string: {
            if (const auto text = logged.Text(key))
                return *text == value.get_ref<const std::string&>();
            break;  // escaped: compared below
        }
        case json::value_t::boolean:
            return *raw == (value.get<bool>() ? "true" : "false");
        case json::value_t::null:
            return *raw == "null";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: {
            // The text is not null-terminated at its end, so from_chars gets the bounds, and a
            // match counts only if the number fills the text exactly.
            const char* end = raw->data() + raw->size();
            // Whole numbers exactly, as the JSON library compares them; the rest as doubles.
            int64_t whole = 0;
            const auto asWhole = std::from_chars(raw->data(), end, whole);
            // Pattern 1 against the text "1" is settled here as integers. Pattern 1.0 against "1",
            // or pattern 1 against "1.0", where the integer parse stops at the dot, goes on to the
            // comparison as doubles.
            if (asWhole.ec == std::errc() && asWhole.ptr == end && !value.is_number_float())
                return value.is_number_unsigned()
                           ? whole >= 0 && static_cast<uint64_t>(whole) == value.get<uint64_t>()
                           : whole == value.get<int64_t>();
            double number = 0;
            const auto read = std::from_chars(raw->data(), end, number);
            return read.ec == std::errc() && read.ptr == end && number == value.get<double>();
        }
        default:
            break;
    }
    // Reached by lists, objects and texts with escapes, whose written form can differ from the
    // pattern's although the values are equal.
    const engine::events::Json event = logged.Parse();
    const auto it = event.find(key);
    return it != event.end() && *it == value;
}

// Every field of `pattern` is in the event with an equal value. Read from the line as written, so
// waiting for an event costs no allocation a frame.
bool Holds(const engine::events::Logged& logged, const json& pattern) {
    // Fields of the event that the pattern does not name are ignored. An empty pattern would match
    // every event, which is why ParseScript refuses one.
    for (auto& [key, value] : pattern.items())
        if (!FieldHolds(logged, key, value)) return false;
    return true;
}

}  // namespace

// Takes either a bare list of steps or an object with the list under "steps", as the recorder
// writes it. Each item becomes one ScriptStep with exactly one action; the first bad item throws
// and no steps are returned.
std::vector<ScriptStep> ParseScript(const json& doc) {
    const json* list = &doc;
    if (doc.is_object() && doc.contains("steps")) list = &doc["steps"];
    if (!list->is_array()) throw std::invalid_argument("script: expected a list of steps");
    std::vector<ScriptStep> steps;
    int number = 0;
    for (const json& item : *list) {
        ++number;
        if (!item.is_object()) Bad(number, "expected an object");
        ScriptStep s;
        s.number = number;
        std::string action;
        for (auto& [key, value] : item.items()) {
            // A modifier, not an action: it may stand beside any action and does not count as one.
            if (key == "timeout_frames") {
                const auto frames = WholeNumber(value);
                if (!frames || *frames < 1)
                    Bad(number, "timeout_frames must be a positive whole number");
                s.timeoutFrames = *frames;
                continue;
            }
            if (key == "at" || key == "id") continue;  // read with their pointer or touch
            // The JSON object hands out its keys in sorted order, so the message names the two
            // actions alphabetically, not as the file has them.
            if (!action.empty())
                Bad(number, "has two actions (\"" + engine::Excerpt(action) + "\" and \"" +
                                engine::Excerpt(key) + "\")");
            action = key;
            if (key == "wait_frames") {
                const auto frames = WholeNumber(value);
                if (!frames || *frames < 0) Bad(number, "wait_frames must be a whole number >= 0");
                s.kind = ScriptStep::Kind::WaitFrames;
                s.frames = *frames;
            } else if (key == "wait_scene") {
                s.kind = ScriptStep::Kind::WaitScene;
                s.text = Text(value, number, key.c_str());
            } else if (key == "wait_log") {
                s.kind = ScriptStep::Kind::WaitLog;
                s.text = Text(value, number, key.c_str());
            } else if (key == "wait_state") {
                s.kind = ScriptStep::Kind::WaitState;
                s.text = Text(value, number, key.c_str());
            } else if (key == "wait_event") {
                s.kind = ScriptStep::Kind::WaitEvent;
                if (!value.is_object() || value.empty())
                    Bad(number,
                        "wait_event needs an object of the fields to match, e.g. {\"kind\": "
                        "\"player\"}");
                s.fields = value;
            } else if (key == "dump") {
                s.kind = ScriptStep::Kind::Dump;
                if (!value.is_string() || value.get<std::string>() != "scene")
                    Bad(number, "dump must be \"scene\"");
            } else if (key == "press") {
                s.kind = ScriptStep::Kind::Press;
                s.text = Text(value, number, key.c_str());
            } else if (key == "drag") {
                s.kind = ScriptStep::Kind::Drag;
                // Both keys are checked before they are read, because operator[] on a const object
                // must not be given a missing key.
                if (!value.is_object() || !value.contains("from") || !value.contains("to"))
                    Bad(number, "drag needs \"from\" and \"to\"");
                s.from = Point(value["from"], number, "from");
                s.to = Point(value["to"], number, "to");
                // The length of a drag that names none: 30 frames of movement at 60 fps.
                s.seconds = 0.5f;
                if (value.contains("seconds")) {
                    const json& seconds = value["seconds"];
                    // The drag's frames are counted in an int, at up to 1000 frames a second.
                    if (!IsFloat(seconds) || !(seconds.get<double>() >= 0) ||
                        seconds.get<double>() > kMostDragSeconds)
                        Bad(number, "drag seconds must be a number from 0 to " +
                                        std::to_string(static_cast<int>(kMostDragSeconds)));
                    s.seconds = seconds.get<float>();
                }
            } else if (key == "pointer" || key == "touch") {
                s.kind = key == "pointer" ? ScriptStep::Kind::Pointer : ScriptStep::Kind::Touch;
                // A value that is no text becomes the empty one, so the test below refuses it with
                // the same message as a wrong word.
                s.text = value.is_string() ? value.get<std::string>() : "";
                if (s.text != "down" && s.text != "move" && s.text != "up")
                    Bad(number, key + " must be \"down\", \"move\" or \"up\"");
                if (!item.contains("at")) Bad(number, key + " needs \"at\": [x, y]");
                s.from = Point(item["at"], number, "at");
                if (s.kind == ScriptStep::Kind::Touch) {
                    // A missing id and one that is no whole number both end as nullopt and share
                    // one message.
                    const auto id = item.contains("id") ? WholeNumber(item["id"]) : std::nullopt;
                    if (!id || *id < 0 || *id > 1000)
                        Bad(number, "touch needs \"id\": a finger number from 0 to 1000");
                    // The finger number travels in the frames field, which a touch step does not
                    // need otherwise; Perform passes it on as the event's id.
                    s.frames = *id;
                }
            } else if (key == "key" || key == "key_down" || key == "key_up") {
                s.kind = key == "key"        ? ScriptStep::Kind::Key
                         : key == "key_down" ? ScriptStep::Kind::KeyDown
                                             : ScriptStep::Kind::KeyUp;
                s.text = Text(value, number, key.c_str());
            } else if (key == "at_frame") {
                s.kind = ScriptStep::Kind::AtFrame;
                const auto frame = WholeNumber(value);
                if (!frame || *frame < 0 || *frame > 100000000)
                    Bad(number, "at_frame must be a frame number from 0 to 100000000");
                s.frames = *frame;
            } else if (key == "frame_time") {
                s.kind = ScriptStep::Kind::FrameTime;
                if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > 1)
                    Bad(number, "frame_time must be a number of seconds above 0 and at most 1");
                s.seconds = value.get<float>();
            } else if (key == "pause") {
                s.kind = ScriptStep::Kind::Pause;
                if (!value.is_boolean()) Bad(number, "pause must be true or false");
                s.flag = value.get<bool>();
            } else if (key == "focus") {
                s.kind = ScriptStep::Kind::Focus;
                if (!value.is_boolean()) Bad(number, "focus must be true or false");
                s.flag = value.get<bool>();
            } else if (key == "ad") {
                s.kind = ScriptStep::Kind::Ad;
                s.text = Text(value, number, key.c_str());
                // Checked while loading, so a misspelt answer fails at once instead of waiting for
                // an ad that it could not answer.
                if (!LocalAdService::IsAnswer(s.text))
                    Bad(number,
                        "ad must be \"reward\", \"close\", \"fail\", \"available\", "
                        "\"banner_loaded\" or \"banner_failed\"");
            } else if (key == "type" || key == "drop") {
                s.kind = key == "type" ? ScriptStep::Kind::Type : ScriptStep::Kind::Drop;
                s.text = Text(value, number, key.c_str());
            } else if (key == "ad_service") {
                s.kind = ScriptStep::Kind::AdService;
                s.text = Text(value, number, key.c_str());
                if (!ParseServiceAnswer(s.text))
                    Bad(number,
                        "ad_service must be \"banner_loaded\", \"banner_failed\", "
                        "\"interstitial_ready\", \"interstitial_failed\", \"video_available\" "
                        "or \"video_ended\"");
            } else if (key == "quit") {
                s.kind = ScriptStep::Kind::Quit;
            } else {
                Bad(number, "unknown step \"" + engine::Excerpt(key) + "\"");
            }
        }
        // An item holding only timeout_frames, at or id ends up here.
        if (action.empty()) Bad(number, "has no action");
        steps.push_back(std::move(s));
    }
    return steps;
}

namespace {

// Nothing when the script names no seed. A seed that is present but unusable, such as -1 or 1.5,
// throws instead of being passed over.
std::optional<uint64_t> SeedOf(const json& doc, const std::string& path) {
    if (!doc.is_object() || !doc.contains("seed")) return std::nullopt;
    const json& v = doc["seed"];
    // Written as text by --record, so no reader rounds it; a plain number is taken too.
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        // The largest seed, 18446744073709551615, has 20 digits, hence the limit. Only digits are
        // let through because stoull would also take leading spaces and a sign, and would turn
        // "-1" into the largest seed.
        if (!text.empty() && text.size() <= 20 &&
            text.find_first_not_of("0123456789") == std::string::npos) {
            try {
                // Twenty digits can still be too many: 99999999999999999999 throws out_of_range,
                // is caught, and falls through to the error at the end.
                return std::stoull(text);
            } catch (const std::out_of_range&) {
            }
        }
    }
    throw std::invalid_argument("script: " + path +
                                ": \"seed\" must be a whole number from 0 to 2^64-1");
}

}  // namespace

bool Script::AnswersForTheAdService() const {
    return std::any_of(steps.begin(), steps.end(),
                       [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::AdService; });
}

// Problems with the file or its content leave as std::invalid_argument, so a caller has one type
// to catch for them.
Script LoadScriptFile(const std::string& path) {
    json doc;
    try {
        doc = engine::ReadJsonFile(path, {kMaxScriptBytes, "a script", false});
    } catch (const engine::JsonFileError& e) {
        throw std::invalid_argument("script: " + path + ": " + e.what());
    }
    // Only the JSON library's exceptions are rewrapped here. Those thrown by Bad and SeedOf are
    // std::invalid_argument already and pass through unchanged.
    try {
        Script script;
        script.steps = ParseScript(doc);
        script.seed = SeedOf(doc, path);
        return script;
    } catch (const json::exception& e) {
        // A field of the wrong type ("seconds": "slow") ends as the script's own error.
        throw std::invalid_argument("script: " + path + ": " + e.what());
    }
}

// Both sinks refer to this object, so it must stay at its address from here until the destructor
// removes them.
ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptHooks hooks, int fps)
    : steps_(std::move(steps)), hooks_(std::move(hooks)), fps_(fps) {
    // Set before the sink is added, so that the first line to arrive is compared with the right
    // step.
    nextWaitLog_ = NextWaitLog(0);
    engine::Log::AddSink(this);
    eventSink_ = engine::events::AddSink([this](const engine::events::Logged& e) {
        // State changes are noted whichever step is current, so a wait_state holds at once if its
        // state was entered earlier and is still the latest.
        if (e.kind == engine::events::EventKind::STATE) {
            // A state's name is an enumerator's: plain text, read without parsing the line.
            const auto name = e.Text("name");
            lastState_.assign(name ? *name : std::string_view());
        }
        // One match is enough: the flag stays up until Arm clears it, and later events are not
        // compared. Finished is asked before the index is used, as there is no current step after
        // the last one.
        if (!eventMatched_ && !Finished() && steps_[index_].kind == ScriptStep::Kind::WaitEvent) {
            eventMatched_ = Holds(e, steps_[index_].fields);
        }
    });
    // The first step is current from here on, so an event logged before the first frame can
    // already satisfy it.
    Arm();
}

ScriptRunner::~ScriptRunner() {
    engine::Log::RemoveSink(this);
    engine::events::RemoveSink(eventSink_);
}

// Gives the index of the first wait_log step at or after `from`, or the number of steps when none
// is left, which Write takes as nothing to look for.
size_t ScriptRunner::NextWaitLog(size_t from) const {
    while (from < steps_.size() && steps_[from].kind != ScriptStep::Kind::WaitLog) ++from;
    return from;
}

void ScriptRunner::Write(engine::LogLevel, std::string_view text) {
    // Each wait_log step takes the first line with its text after the one its predecessor took,
    // whenever the step itself comes up: matched as the lines pass, nothing is kept.
    if (nextWaitLog_ < steps_.size() && steps_[nextWaitLog_].text == text) {
        // With steps waiting for A and then B, the lines B, A, B mark A at the second line and B
        // at the third; the first B comes too early. Two steps with the same text need two such
        // lines.
        steps_[nextWaitLog_].seen = true;
        nextWaitLog_ = NextWaitLog(nextWaitLog_ + 1);
    }
}

// The counters are shared by all steps and have to start from zero: a phase_ of 1 left by a press
// would make the next press begin with its release. Arm comes after the index has moved, since it
// opens the wait of the new step.
void ScriptRunner::Next() {
    ++index_;
    waited_ = 0;
    phase_ = 0;
    Arm();
}

// A step begins when it becomes the current one: only what is logged from then on counts.
void ScriptRunner::Arm() {
    eventMatched_ = false;
}

// Call it once per frame, before the frame runs, so that the input queued here reaches that frame.
// Once the script has finished, quit or timed out, it performs no more steps and only counts
// frames.
void ScriptRunner::BeforeFrame(engine::Runtime& rt) {
    // Steps whose conditions already hold run back to back in one frame; a step that waits or
    // needs a frame of its own stops the chain.
    while (!Finished() && !quit_ && !timedOut_) {
        ScriptStep& step = steps_[index_];
        if (Perform(rt, step)) {
            Next();
            continue;
        }
        // These two say themselves how long they last, so the timeout does not apply to them.
        const bool fixedWait = step.kind == ScriptStep::Kind::WaitFrames ||
                               step.kind == ScriptStep::Kind::AtFrame;
        // The increment stands first so that it also happens for wait_frames, which reads waited_.
        // With timeout_frames 3, tries one to three bring the count to 3, and the fourth failed
        // try makes it 4 and ends the script.
        if (++waited_ > step.timeoutFrames && !fixedWait) {
            engine::Log::Error("Error: script step " + std::to_string(step.number) +
                               " timed out after " + std::to_string(step.timeoutFrames) +
                               " frames");
            timedOut_ = true;
        }
        break;
    }
    // Counted after the steps, so all steps run in one call see the same frame number.
    ++frame_;
}

// Does the current step's work for this frame. True means the step is done and the next may follow
// in the same frame; false means it is called again next frame, with phase_ telling how far it has
// come.
bool ScriptRunner::Perform(engine::Runtime& rt, ScriptStep& s) {
    using K = ScriptStep::Kind;
    auto& input = rt.input();
    switch (s.kind) {
        case K::WaitFrames:
            // waited_ counts the frames already spent here: for 2 the tries see 0, 1 and 2, so two
            // frames run before the next step. A wait of 0 passes at once.
            return waited_ >= s.frames;
        case K::WaitScene: {
            // Loaded and in front: the scene a player would be looking at.
            engine::Scene* active = rt.scenes().GetActiveScene();
            return active && active->name() == s.text;
        }
        case K::WaitLog:
            // May have been set long before this step came up, in which case it passes without
            // waiting.
            return s.seen;
        case K::WaitState:
            // Looks only at the latest state, so one entered and left again between two checks
            // does not count.
            return lastState_ == s.text;
        case K::WaitEvent:
            return eventMatched_;
        case K::Dump:
            engine::events::Event(engine::events::EventKind::DUMP)
                .Field("what", "scene")
                .Field("objects", DumpLoadedScenes())
                .Emit();
            return true;
        case K::Press: {
            // Down in one frame, up in the next, at the button's centre: the way a finger taps.
            if (phase_ == 0) {
                // Without a point the step is tried again next frame, so a press also waits for
                // its button to appear, until the timeout.
                auto at = hooks_.pressPoint ? hooks_.pressPoint(s.text) : std::nullopt;
                if (!at) return false;
                // Kept in the step so that the release lands where the press did, even if the
                // button has moved in between.
                s.from = *at;
                input.PointerDown(s.from);
                phase_ = 1;
                return false;
            }
            input.PointerUp(s.from);
            return true;
        }
        case K::Drag: {
            // Rounded to the nearest frame: 0.5 s at 60 fps gives 30. The minimum of 1 keeps a
            // drag of 0 seconds from dividing by zero below.
            int total = std::max(1, static_cast<int>(s.seconds * static_cast<float>(fps_) + 0.5f));
            if (phase_ == 0) input.PointerDown(s.from);
            // With a total of 30, the press comes at phase 0, phase 15 moves halfway, and phase 30
            // reaches the target and releases there, so the drag spans 31 frames.
            float t = std::min(1.f, static_cast<float>(phase_) / static_cast<float>(total));
            if (phase_ > 0) input.PointerMove(s.from + (s.to - s.from) * t);
            if (phase_ >= total) {
                input.PointerUp(s.to);
                return true;
            }
            ++phase_;
            return false;
        }
        case K::Pointer:
            if (s.text == "down") {
                input.PointerDown(s.from);
            } else if (s.text == "move") {
                input.PointerMove(s.from);
            } else {
                input.PointerUp(s.from);
            }
            return true;
        case K::Touch: {
            using E = engine::InputEvent::Kind;
            const E kind = s.text == "down"   ? E::TouchDown
                           : s.text == "move" ? E::TouchMove
                                              : E::TouchUp;
            input.Queue({kind, s.from, s.frames, {}});
            return true;
        }
        case K::KeyDown:
            input.KeyDown(s.text);
            return true;
        case K::KeyUp:
            input.KeyUp(s.text);
            return true;
        case K::AtFrame:
            // Also true for a frame already past, so steps that fall behind are made up at once.
            // In a recording, the inputs after "at_frame" 12 are therefore queued in the call that
            // comes before frame 12.
            return frame_ >= s.frames;
        case K::FrameTime:
            // A recording writes a length only when it changes, so the value is kept for the
            // frames that follow.
            frameTime_ = s.seconds;
            return true;
        case K::Pause:
            rt.SetApplicationPaused(s.flag);
            return true;
        case K::Key:
            // Held for one frame, like a press: down now, up on the next call.
            if (phase_ == 0) {
                input.KeyDown(s.text);
                phase_ = 1;
                return false;
            }
            input.KeyUp(s.text);
            return true;
        case K::Focus:
            rt.SetApplicationFocus(s.flag);
            return true;
        case K::Ad:
            // Skipped with a warning, as waiting could only end in the timeout.
            if (!hooks_.answerAd) {
                engine::Log::Warning("script step " + std::to_string(s.number) +
                                     ": this build has no ad service to answer \"" + s.text + "\"");
                return true;
            }
            // Waits until an ad is showing, then answers it.
            if (!hooks_.answerAd(s.text)) return false;
            // Told only once the answer was taken, so the tries made while no ad was showing are
            // not passed on.
            if (onAdAnswered) onAdAnswered(s.text);
            return true;
        case K::Type:
            input.TypeText(s.text);
            return true;
        case K::Drop:
            input.DropFile(s.text);
            return true;
        case K::AdService:
            // Unlike "ad", this never waits: the answer belongs to this very frame, and without a
            // hook the step simply passes.
            if (hooks_.serviceAnswer) hooks_.serviceAnswer(s.text);
            return true;
        case K::Quit:
            // Ends the loop in BeforeFrame, so steps written after a quit are not performed.
            quit_ = true;
            return true;
    }
    return true;
}
