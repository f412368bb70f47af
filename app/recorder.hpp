#pragma once
// --record: the inputs of a run written as a script that plays the run again, frame for frame.
// The seed heads the file; each frame that had input gets {"at_frame": N} followed by what
// arrived in it, in order: pointer and touch events, keys, focus and pause changes, the answers
// a script gave to ads, and the ad service's own answers (a window's fills on their timings, a
// video played to its end: {"ad_service": ...}), which a replay's service then gives in the same
// frames instead of filling on its own. A window's frames last as long as they last, so a window
// run also writes each frame's length whenever it changes ({"frame_time": s}) and a headless
// replay steps its clock the same way. The file is written when the run ends, through a temporary
// file, so a replay never reads half a recording.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.hpp"

class InputRecorder {
public:
    // Checks that `path` can be written before anything is played; false with an error line.
    bool Open(const std::string& path, uint64_t seed, int fps);

    // What reached frame `frame` besides its input events; call before the frame runs.
    void Focus(int frame, bool focused);
    void Pause(int frame, bool paused);
    void AdAnswer(int frame, const std::string& answer);
    // An answer the ad service gave on its own while frame `frame` ran.
    void AdServiceAnswer(int frame, std::string_view answer);
    // The frame's length and its input events; call once the frame has run.
    void Frame(int frame, float dt, const std::vector<engine::InputEvent>& events);

    // Writes the script of a run that lasted `frames` frames; false with an error line.
    bool Finish(int frames);
    bool IsOpen() const { return !path_.empty(); }

private:
    void Mark(int frame);

    std::string path_;
    uint64_t seed_ = 0;
    int fps_ = 60;
    std::vector<nlohmann::ordered_json> steps_;
    int markedFrame_ = -1;
    float frameTime_ = 0;
};
