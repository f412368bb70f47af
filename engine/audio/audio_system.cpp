/*
 * Shares the output's numbered voices between the sources' main clips and their one-shots. A free
 * list hands out the numbers; a main voice is noted in its source, a one-shot's in a slot here.
 * Starting a sound takes a voice, and the per-frame pass gives it back once the output reports it
 * stopped. That pass also moves delayed starts towards zero and lets the output advance last. For
 * a spectrum, the newest samples come from the output itself or are remixed here from the playing
 * voices.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_output.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output, AudioOutputKind kind)
    : recent_(SpectrumAnalyser::kMaxBands) {
    sources_.reserve(64);
    SetOutput(std::move(output), kind);
}

// Sources are held by raw pointer and not deleted here, so each one loses its link to the system
// and a voice number that means nothing without the output.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->voice_ = -1;
        s->playing_.reset();
        s->waitingFrame_.reset();
    }
    oneShots_.clear();
    if (output_) output_->Finish();
}

AudioSystem& AudioSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.GetSystem<AudioSystem>()) return *system;
    return runtime.AddSystem<AudioSystem>(std::make_unique<NullAudioOutput>(),
                                          AudioOutputKind::Null);
}

// `output` must not be null, since ResetVoices asks it for its voice count. Voice numbers belong
// to one output, so the sources give theirs back before the old one is finished and replaced.
void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output, AudioOutputKind kind) {
    if (output_) {
        for (AudioSource* s : sources_) StopAll(*s);
        output_->Finish();
    }
    output_ = std::move(output);
    kind_ = kind;
    ResetVoices();
}

void AudioSystem::ResetVoices() {
    const int count = output_->VoiceCount();
    freeVoices_.clear();
    freeVoices_.reserve(static_cast<size_t>(count));
    // Pushed from high to low because AcquireVoice takes from the back: with 3 voices the list is
    // 2, 1, 0 and voice 0 goes out first.
    for (int v = count - 1; v >= 0; --v) freeVoices_.push_back(v);
    oneShots_.assign(static_cast<size_t>(count), OneShot{});
}

void AudioSystem::Register(AudioSource* source) {
    if (source->system_ == this) return;
    source->system_ = this;
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    if (source->system_ != this) return;
    // Must come before the source is let go: one-shot slots point to their owner, and the frame
    // pass follows that pointer.
    StopAll(*source);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
    source->system_ = nullptr;
}

int AudioSystem::AcquireVoice(const char* clipName) {
    if (freeVoices_.empty()) {
        Log::Warning(std::string("Every audio voice is busy; not playing ") + clipName);
        return -1;
    }
    const int v = freeVoices_.back();
    freeVoices_.pop_back();
    return v;
}

// Call it once per taken voice: a second call would list the number twice, and two sounds would
// then be given the same voice.
void AudioSystem::ReleaseVoice(int voice) {
    output_->Stop(voice);
    freeVoices_.push_back(voice);
}

void AudioSystem::StartMain(AudioSource& source, double startFrame) {
    // A voice the source already holds is reused, so a restart works even when no voice is free.
    if (source.voice_ < 0) source.voice_ = AcquireVoice(source.clip->name().c_str());
    if (source.voice_ < 0) return;
    source.playing_ = source.clip;
    source.paused_ = false;
    source.applied_ = source.CurrentSettings();
    source.waitingFrame_.reset();
    if (startFrame < 0) {
        // The voice stays the source's but silent, so nothing else takes it meanwhile.
        output_->Stop(source.voice_);
        source.waitingFrame_ = startFrame;
        return;
    }
    const double length = source.clip->samples();
    // A looping start wraps into the clip: frame 2500 of a 1000-frame clip begins at 500. An empty
    // clip skips this, as fmod by zero gives NaN, and ends in the branch below.
    if (source.loop && length > 0) startFrame = std::fmod(startFrame, length);
    // A start past the end of a clip that does not loop has nothing left to play: the voice
    // reads as stopped and is freed after this frame, as if the clip had just ended.
    if (startFrame >= length) {
        output_->Stop(source.voice_);
        return;
    }
    output_->Start(source.voice_, source.clip, static_cast<int64_t>(startFrame), source.applied_);
}

void AudioSystem::DriveWaiting(AudioSource& source, double seconds) {
    double& at = *source.waitingFrame_;
    if (at >= 0) {
        source.waitingFrame_.reset();
        StartMain(source, at);
        return;
    }
    // At 44100 Hz, pitch 1 and a frame of 1/60 s this adds 735 sample frames: a wait of -1000
    // becomes -265, then 470, and the call after that takes the branch above.
    at += seconds * source.CurrentSettings().pitch * source.clip->frequency();
}

void AudioSystem::StopAll(AudioSource& source) {
    if (source.voice_ >= 0) {
        ReleaseVoice(source.voice_);
        source.voice_ = -1;
    }
    source.playing_.reset();
    source.paused_ = false;
    source.waitingFrame_.reset();
    for (OneShot& o : oneShots_) {
        if (o.owner != &source) continue;
        ReleaseVoice(o.voice);
        o = OneShot{};
    }
}

void AudioSystem::PauseAll(AudioSource& source, bool paused) {
    if (source.voice_ >= 0) {
        output_->SetPaused(source.voice_, paused);
        source.paused_ = paused;
    }
    for (OneShot& o : oneShots_)
        if (o.owner == &source) output_->SetPaused(o.voice, paused);
}

void AudioSystem::StartOneShot(AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                               float pitchScale) {
    auto slot = std::find_if(oneShots_.begin(), oneShots_.end(),
                             [](const OneShot& o) { return o.voice < 0; });
    if (slot == oneShots_.end()) return;
    // The slot is filled only once a voice is in hand, so a failed request leaves it free.
    const int voice = AcquireVoice(clip->name().c_str());
    if (voice < 0) return;
    slot->voice = voice;
    slot->owner = &source;
    slot->clip = clip;
    slot->volumeScale = volumeScale;
    slot->pitchScale = pitchScale;
    slot->applied = source.CurrentSettings(volumeScale, pitchScale);
    // A looping one-shot would not stop by itself, so the frame pass would not free its voice;
    // that pass clears the flag again on each update.
    slot->applied.loop = false;
    output_->Start(voice, clip, 0, slot->applied);
}

bool AudioSystem::OneShotPlaying(const AudioSource& source) const {
    for (const OneShot& o : oneShots_)
        if (o.owner == &source && output_->State(o.voice) == VoiceState::Playing) return true;
    return false;
}

int AudioSystem::BusyVoices() const {
    return output_->VoiceCount() - static_cast<int>(freeVoices_.size());
}

void AudioSystem::AfterLateUpdate() {
    const double seconds = Time::unscaledDeltaTime();
    for (AudioSource* s : sources_) {
        if (s->voice_ < 0) continue;
        // A waiting voice is stopped in the output, so this test must precede the one below, which
        // would take it for an ended clip. If the source's clip was swapped meanwhile, the wait is
        // void and the voice is released there.
        if (s->waitingFrame_ && s->playing_ == s->clip) {
            if (!s->paused_) DriveWaiting(*s, seconds);
            continue;
        }
        if (output_->State(s->voice_) == VoiceState::Stopped || s->playing_ != s->clip) {
            ReleaseVoice(s->voice_);
            s->voice_ = -1;
            s->playing_.reset();
            s->paused_ = false;
            s->waitingFrame_.reset();
            continue;
        }
        const VoiceSettings now = s->CurrentSettings();
        if (!(now == s->applied_)) {
            output_->Apply(s->voice_, now);
            s->applied_ = now;
        }
    }
    for (OneShot& o : oneShots_) {
        if (o.voice < 0) continue;
        if (output_->State(o.voice) == VoiceState::Stopped) {
            ReleaseVoice(o.voice);
            o = OneShot{};
            continue;
        }
        VoiceSettings now = o.owner->CurrentSettings(o.volumeScale, o.pitchScale);
        now.loop = false;
        if (!(now == o.applied)) {
            output_->Apply(o.voice, now);
            o.applied = now;
        }
    }
    // Last, so the frame runs with the settings just applied; a clip that ends within it is freed
    // by the next pass.
    output_->Advance(seconds);
}

// Adds to `out`, so the caller must clear it first. The last entry lies at `offset` and earlier
// ones step back: offset 10, count 4 and step 1 read frames 7, 8, 9 and 10.
void AudioSystem::MixVoice(const AudioClip& clip, int64_t offset, const VoiceSettings& s,
                           int channel, float* out, int count) const {
    if (clip.samples() <= 0 || s.gain <= 0) return;
    const double step = static_cast<double>(s.pitch) * clip.frequency() / output_->OutputRate();
    const double length = clip.samples();
    for (int k = 0; k < count; ++k) {
        double pos = static_cast<double>(offset) - (count - 1 - k) * step;
        if (pos < 0) {
            if (!s.loop) continue;
            // fmod keeps the sign: -130 in a 100-frame clip gives -30, then 70. An exact -100
            // gives 100, one past the last frame, which the min below brings back to 99.
            pos = std::fmod(pos, length) + length;
        }
        const int frame = std::min(static_cast<int>(pos), clip.samples() - 1);
        out[k] += s.gain * clip.SampleAt(frame, channel);
    }
}

void AudioSystem::RecentOutput(int channel, float* out, int count) {
    count = std::clamp(count, 0, SpectrumAnalyser::kMaxBands);
    if (output_->RecentOutput(channel, out, count)) return;
    std::fill(out, out + count, 0.f);
    for (const AudioSource* s : sources_) {
        if (s->voice_ < 0 || !s->playing_ || output_->State(s->voice_) != VoiceState::Playing)
            continue;
        MixVoice(*s->playing_, output_->FrameOffset(s->voice_), s->applied_, channel, out, count);
    }
    for (const OneShot& o : oneShots_) {
        if (o.voice < 0 || output_->State(o.voice) != VoiceState::Playing) continue;
        MixVoice(*o.clip, output_->FrameOffset(o.voice), o.applied, channel, out, count);
    }
}

void AudioSystem::GetOutputSpectrum(float* out, int bands, int channel, FFTWindow window) {
    // The bit test passes only powers of two: 1024 & 1023 is 0, while 1000 & 999 is 992.
    if (bands < SpectrumAnalyser::kMinBands || bands > SpectrumAnalyser::kMaxBands ||
        (bands & (bands - 1)) != 0) {
        std::fill(out, out + std::max(bands, 0), 0.f);
        return;
    }
    RecentOutput(channel, recent_.data(), bands);
    analyser_.Analyse(recent_.data(), bands, window, out);
}

void AudioSystem::Finish() {
    output_->Finish();
}

}  // namespace engine
