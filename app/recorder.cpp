#include "app/recorder.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"

namespace {

nlohmann::ordered_json At(glm::vec2 p) {
    return nlohmann::ordered_json::array({p.x, p.y});
}

const char* Phase(engine::InputEvent::Kind kind) {
    using K = engine::InputEvent::Kind;
    switch (kind) {
        case K::PointerDown:
        case K::TouchDown:
            return "down";
        case K::PointerMove:
        case K::TouchMove:
            return "move";
        case K::PointerUp:
        case K::TouchUp:
            return "up";
        case K::KeyDown:
        case K::KeyUp:
        case K::Text:
        case K::FileDrop:
            break;
    }
    return "";
}

nlohmann::ordered_json StepOf(const engine::InputEvent& e) {
    using K = engine::InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            return {{"pointer", Phase(e.kind)}, {"at", At(e.position)}};
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
            return {{"touch", Phase(e.kind)}, {"id", e.id}, {"at", At(e.position)}};
        case K::KeyDown:
            return {{"key_down", e.key}};
        case K::KeyUp:
            return {{"key_up", e.key}};
        case K::Text:
            return {{"type", e.key}};
        case K::FileDrop:
            return {{"drop", e.key}};
    }
    return {};
}

}  // namespace

bool InputRecorder::Open(const std::string& path, uint64_t seed, int fps) {
    // Opened for appending so that a file already there is left whole until the run is over.
    std::FILE* probe = std::fopen(path.c_str(), "ab");
    if (!probe) {
        engine::Log::Error("Error: cannot write the recording " + path + " (" +
                           std::strerror(errno) + ")");
        return false;
    }
    std::fclose(probe);
    path_ = path;
    frameTime_ = 1.f / static_cast<float>(fps);
    seed_ = seed;
    fps_ = fps;
    steps_.clear();
    steps_.reserve(1 << 14);
    return true;
}

void InputRecorder::Mark(int frame) {
    if (markedFrame_ == frame) return;
    markedFrame_ = frame;
    steps_.push_back({{"at_frame", frame}});
}

void InputRecorder::Focus(int frame, bool focused) {
    if (!IsOpen()) return;
    Mark(frame);
    steps_.push_back({{"focus", focused}});
}

void InputRecorder::Pause(int frame, bool paused) {
    if (!IsOpen()) return;
    Mark(frame);
    steps_.push_back({{"pause", paused}});
}

void InputRecorder::AdAnswer(int frame, const std::string& answer) {
    if (!IsOpen()) return;
    Mark(frame);
    steps_.push_back({{"ad", answer}});
}

void InputRecorder::AdServiceAnswer(int frame, std::string_view answer) {
    if (!IsOpen()) return;
    Mark(frame);
    steps_.push_back({{"ad_service", answer}});
}

void InputRecorder::Frame(int frame, float dt, const std::vector<engine::InputEvent>& events) {
    if (!IsOpen()) return;
    if (dt != frameTime_) {
        frameTime_ = dt;
        Mark(frame);
        steps_.push_back({{"frame_time", dt}});
    }
    if (events.empty()) return;
    Mark(frame);
    for (const engine::InputEvent& e : events) steps_.push_back(StepOf(e));
}

bool InputRecorder::Finish(int frames) {
    if (!IsOpen()) return true;
    // The replay runs as long as the run did: its last step falls on the last frame played.
    if (frames > 0) Mark(frames - 1);
    const std::string temp = path_ + ".part";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            // One step per line keeps a recording readable and easy to compare.
            // The seed is text: a JSON reader may keep only 53 bits of a number.
            out << "{\"seed\": \"" << seed_ << "\", \"fps\": " << fps_ << ", \"steps\": [\n";
            // A dropped file's path is whatever bytes its name has; one that is no UTF-8 is
            // written with replacement characters rather than stopping the recording.
            for (size_t i = 0; i < steps_.size(); ++i)
                out << "  "
                    << steps_[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                    << (i + 1 < steps_.size() ? ",\n" : "\n");
            out << "]}\n";
            out.flush();
            written = static_cast<bool>(out);
        }
    }
    steps_.clear();
    std::error_code ec;
    if (written) std::filesystem::rename(temp, path_, ec);
    if (!written || ec) {
        std::filesystem::remove(temp, ec);
        engine::Log::Error("Error: cannot write the recording " + path_);
        path_.clear();
        return false;
    }
    engine::Log::Info("Recording of " + std::to_string(frames) + " frames written to " + path_);
    path_.clear();
    return true;
}
