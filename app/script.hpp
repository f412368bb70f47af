#pragma once
// Headless scripts: a JSON list of steps run in order, each waiting for its condition first.
//   {"wait_frames": N}  {"wait_scene": "MainMenu"}  {"wait_log": "text"}  {"wait_state": "GAME"}
//   {"wait_event": {"kind": "player", "flag": "canMove", "value": true}}
//   {"press": "ObjectName"}  {"press": "Row/Button"}  {"dump": "scene"}
//   {"drag": {"from": [x, y], "to": [x, y], "seconds": s}}
//   {"pointer": "down|move|up", "at": [x, y]}  {"touch": "down|move|up", "id": 1, "at": [x, y]}
//   {"key": "Q"}  {"key_down": "Q"}  {"key_up": "Q"}  {"focus": false}  {"pause": true}
//   {"ad": "reward|close|fail"}  {"ad": "available|banner_loaded|banner_failed"}
//   {"ad_service": "banner_loaded|banner_failed|interstitial_ready|interstitial_failed|
//                   video_available|video_ended"}  {"quit": true}
//   {"at_frame": N}  {"frame_time": s}  {"type": "text"}  {"drop": "/path/song.mp3"}
// "wait_scene" waits until that scene is loaded and active. "wait_event" waits for an event,
// logged after the step began, that holds every field given with an equal value. "press" takes
// an object's name or a path ending; of several matches the first in hierarchy order. "dump"
// logs one "dump" event listing the objects of the loaded scenes. Any step may carry
// "timeout_frames" (default 3600). "ad" with reward, close or fail waits for an ad on screen and
// watches it to its end and closes it, closes it early, or fails its show; available makes a
// rewarded video and an interstitial ready, banner_loaded and banner_failed answer the banner.
// "ad_service" hands the ad service an answer a recorded run's service gave on its own (a window's
// fills on their timings, a video played to its end): the service gives it where that one did,
// at its update in this frame (a failed interstitial load: to the next load request). A script
// that holds one makes the service take its answers from the script, in a window too.
// "at_frame" waits until the app's frame N (counted from 0) is about to run; "frame_time" sets
// the length of the frames from then on (headless runs). "type" types text as a keyboard would,
// "drop" drops a file on the window as a file manager would. The fixed waits, "wait_frames" and
// "at_frame", never time out. Positions are screen pixels, origin at the bottom left.
// A script is a list of steps, or an object with "steps" and optionally "seed" (the seed of the
// shared random source, used unless --seed is given) as --record writes it.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
class Runtime;
}

struct ScriptStep {
    enum class Kind {
        WaitFrames,
        WaitScene,
        WaitLog,
        WaitState,
        WaitEvent,
        Press,
        Drag,
        Pointer,
        Key,
        Focus,
        Ad,
        Dump,
        Quit,
        AtFrame,
        Touch,
        KeyDown,
        KeyUp,
        Pause,
        FrameTime,
        Type,
        Drop,
        AdService
    };
    Kind kind = Kind::WaitFrames;
    int number = 0;  // 1-based, for messages
    int frames = 0;  // wait_frames, at_frame; the finger of a touch
    std::string text;
    glm::vec2 from{0}, to{0};
    float seconds = 0;
    bool flag = false;
    bool seen = false;  // wait_log: its line was logged
    int timeoutFrames = 3600;
    nlohmann::json fields;  // wait_event: what the event must hold
};

struct Script {
    std::vector<ScriptStep> steps;
    std::optional<uint64_t> seed;
    // Whether it gives the ad service's own answers (a window run's recording).
    bool AnswersForTheAdService() const;
};

// Throw std::invalid_argument with a message naming the file or the step.
std::vector<ScriptStep> ParseScript(const nlohmann::json& doc);
Script LoadScriptFile(const std::string& path);

// What the runner needs from the game that it cannot see itself.
struct ScriptHooks {
    // The screen point to press for a named object (its button's centre), once it can be pressed.
    std::function<std::optional<glm::vec2>(const std::string&)> pressPoint;
    // Answers the ad on screen; false while none is showing.
    std::function<bool(const std::string&)> answerAd;
    // Hands the ad service one of its own answers ("ad_service").
    std::function<void(const std::string&)> serviceAnswer;
};

class ScriptRunner : public engine::LogSink {
public:
    ScriptRunner(std::vector<ScriptStep> steps, ScriptHooks hooks, int fps);
    ~ScriptRunner() override;

    // Called before each frame: performs the steps whose conditions hold, queueing their input.
    void BeforeFrame(engine::Runtime& runtime);
    bool Finished() const { return index_ >= steps_.size(); }
    bool QuitRequested() const { return quit_; }
    bool TimedOut() const { return timedOut_; }
    // The frame length a "frame_time" step asked for, if any.
    std::optional<float> FrameTime() const { return frameTime_; }
    // Called with each ad answer that was taken, for the recorder.
    std::function<void(const std::string&)> onAdAnswered;

    void Write(engine::LogLevel level, std::string_view text) override;

private:
    bool Perform(engine::Runtime& runtime, ScriptStep& step);
    void Next();
    void Arm();

    std::vector<ScriptStep> steps_;
    ScriptHooks hooks_;
    int fps_;
    size_t index_ = 0;
    int waited_ = 0;
    int phase_ = 0;
    int frame_ = 0;  // BeforeFrame calls so far: the frame about to run
    std::optional<float> frameTime_;
    bool quit_ = false;
    bool timedOut_ = false;
    size_t NextWaitLog(size_t from) const;
    size_t nextWaitLog_ = 0;  // the wait_log step the next lines are matched for
    std::string lastState_;
    // Set when an event matching the current wait_event step arrives after the step began.
    bool eventMatched_ = false;
    int eventSink_ = 0;
};
