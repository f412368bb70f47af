// OpenAL Soft backend.
//
// Implements: one AL source per voice made up front, clips uploaded once into full buffers (kept
// while the clip lives), gain, pitch (resampled with the band-limited sinc resampler where
// AL_SOFT_source_resampler offers one, so raised music does not alias), looping, pause, sample
// positions, stereo clips played straight to the speakers (AL_SOFT_direct_channels), and the
// loopback device that renders into a WAV file, and the device's output latency
// (AL_SOFT_source_latency; 0 where the extension is missing).
// Does not implement: streaming from disk (songs are a few minutes and held decoded), 3D
// positions (every voice sits on the listener), device change while running.

#include "engine/backends/openal/openal_output.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/audio/spectrum.hpp"
#include "engine/audio/wav_writer.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// An upper bound: the constructor stops at the first source OpenAL refuses, so VoiceCount() may be
// lower.
constexpr int kWantedVoices = 64;
constexpr int kWaveRate = 44100;
// renderBuffer_ holds exactly this many stereo frames, so one render call must not ask for more.
constexpr int kRenderChunkFrames = 4096;
constexpr int kRingFrames = SpectrumAnalyser::kMaxBands;

// The cast to unsigned char matters because std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The band-limited sinc resamplers are named "11th order Sinc", "23rd order Sinc" (and "(fast)"
// variants in later OpenAL Soft releases); the 23rd order one is the cleanest for music.
int ChooseResampler() {
    // A result of -1 means no choice was made, and the constructor then leaves each source on its
    // default resampler.
    if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
    auto getStringi = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
    if (!getStringi) return -1;
    const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    int chosen = -1;
    int chosenScore = 0;
    for (ALint i = 0; i < count; ++i) {
        const ALchar* raw = getStringi(AL_RESAMPLER_NAME_SOFT, i);
        if (!raw) continue;
        const std::string name = Lower(raw);
        if (name.find("sinc") == std::string::npos) continue;
        // "23rd order Sinc" scores 1 + 2 + 1 = 4, a fast variant of it 3, and "11th order Sinc" 1
        // + 1 = 2. On a tie the earlier entry stays, because only a higher score replaces it.
        int score = 1;
        if (name.find("23rd") != std::string::npos || name.find("24") != std::string::npos)
            score += 2;
        if (name.find("fast") == std::string::npos) score += 1;
        if (score > chosenScore) {
            chosen = i;
            chosenScore = score;
        }
    }
    // Clears any error left by the queries; otherwise the constructor's first alGetError would
    // take it for a failed source and end with no voices.
    alGetError();
    return chosen;
}

class OpenALOutput : public AudioOutput {
public:
    // Takes over the device and the context: the destructor destroys both, so a caller must not
    // close them once this object exists.
    OpenALOutput(ALCdevice* device, ALCcontext* context, bool loopback, int rate)
        : device_(device), context_(context), loopback_(loopback), rate_(rate) {
        MakeCurrent();
        resampler_ = ChooseResampler();
        directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels");
        if (!loopback_ && alIsExtensionPresent("AL_SOFT_source_latency"))
            getSourcedv_ =
                reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
        for (int i = 0; i < kWantedVoices; ++i) {
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) break;
            // Relative to the listener, at distance zero and without rolloff, a source plays at
            // its set gain wherever the listener is.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
            if (resampler_ >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, resampler_);
            voices_.push_back({source, nullptr});
        }
        alGetError();
        if (loopback_) {
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
                alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
            renderBuffer_.resize(static_cast<size_t>(kRenderChunkFrames) * 2);
            for (auto& ring : ring_) ring.assign(kRingFrames, 0.f);
        }
        uploads_.reserve(64);
    }

    // The order matters. The WAV file is finished first, then each source lets go of its buffer,
    // because OpenAL will not delete a buffer that is still attached. The context is released
    // before it is destroyed, and the device closes last.
    ~OpenALOutput() override {
        Finish();
        MakeCurrent();
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        for (Upload& u : uploads_) alDeleteBuffers(1, &u.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool OpenWave(const std::string& path) { return wav_.Open(path, 2, rate_); }
    bool CanRender() const { return render_ != nullptr; }
    bool HasVoices() const { return !voices_.empty(); }
    int resampler() const { return resampler_; }

    const char* Name() const override { return loopback_ ? "openal-loopback" : "openal"; }
    int VoiceCount() const override { return static_cast<int>(voices_.size()); }
    int OutputRate() const override { return rate_; }

    // Empties the voice before anything can fail, so a null clip, a failed upload or a failed play
    // all leave it Stopped. The clip is stored only once playback has begun, and State, SetPaused
    // and FrameOffset rely on that.
    void Start(int voice, const AudioClipPtr& clip, int64_t startFrame,
               const VoiceSettings& settings) override {
        MakeCurrent();
        Voice& v = voices_[static_cast<size_t>(voice)];
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.clip.reset();
        // The voice's old buffer is already detached here, so BufferFor may delete it if this
        // voice held the last reference to its clip.
        const ALuint buffer = clip ? BufferFor(clip) : 0;
        if (!buffer) return;
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        // Set both ways because voices are reused: a mono clip must not inherit the flag from a
        // stereo clip played here before.
        if (directChannels_)
            alSourcei(v.source, AL_DIRECT_CHANNELS_SOFT,
                      clip->channels() == 2 ? AL_TRUE : AL_FALSE);
        Apply(voice, settings);
        // The offset is set while the source is stopped, so the play call begins there instead of
        // at the clip's first frame.
        alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(startFrame));
        alSourcePlay(v.source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Error: OpenAL could not play " + clip->name());
            alSourcei(v.source, AL_BUFFER, 0);
            return;
        }
        v.clip = clip;
    }

    // Dropping the clip reference also lets a later BufferFor call free the upload once nobody
    // else holds the clip.
    void Stop(int voice) override {
        MakeCurrent();
        Voice& v = voices_[static_cast<size_t>(voice)];
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.clip.reset();
    }

    // Acts only on a matching state, since alSourcePlay on a stopped or already playing source
    // would restart it from the beginning.
    void SetPaused(int voice, bool paused) override {
        MakeCurrent();
        Voice& v = voices_[static_cast<size_t>(voice)];
        if (!v.clip) return;
        const VoiceState state = State(voice);
        if (paused && state == VoiceState::Playing) alSourcePause(v.source);
        if (!paused && state == VoiceState::Paused) alSourcePlay(v.source);
    }

    // Start calls this before the voice has its clip, so it must not depend on v.clip being set. A
    // negative gain becomes 0, as OpenAL rejects values below that.
    void Apply(int voice, const VoiceSettings& s) override {
        MakeCurrent();
        const ALuint source = voices_[static_cast<size_t>(voice)].source;
        alSourcef(source, AL_GAIN, std::max(s.gain, 0.f));
        // OpenAL refuses a pitch of 0; the smallest it takes is as good as stopped time.
        alSourcef(source, AL_PITCH, std::max(s.pitch, 1e-4f));
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    }

    // A voice without a clip is Stopped without asking OpenAL. One that has played to its end is
    // also Stopped, but keeps its clip until the next Start or Stop.
    VoiceState State(int voice) const override {
        const Voice& v = voices_[static_cast<size_t>(voice)];
        if (!v.clip) return VoiceState::Stopped;
        MakeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return VoiceState::Playing;
        if (state == AL_PAUSED) return VoiceState::Paused;
        return VoiceState::Stopped;
    }

    int64_t FrameOffset(int voice) const override {
        const Voice& v = voices_[static_cast<size_t>(voice)];
        if (!v.clip) return 0;
        MakeCurrent();
        ALint offset = 0;
        alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
        return offset;
    }

    void Advance(double seconds) override {
        if (!loopback_ || !render_ || seconds <= 0) return;
        MakeCurrent();
        // The fraction of a frame is carried so that rounding does not add up. At 44100 Hz, 0.125
        // s is 5512.5 frames: the first call renders 5512 (chunks of 4096 and 1416) and carries
        // 0.5, the next renders 5513.
        const double wanted = seconds * rate_ + carry_;
        int64_t frames = static_cast<int64_t>(std::floor(wanted));
        carry_ = wanted - static_cast<double>(frames);
        while (frames > 0) {
            const int n = static_cast<int>(std::min<int64_t>(frames, kRenderChunkFrames));
            render_(device_, renderBuffer_.data(), n);
            wav_.Write(renderBuffer_.data(), static_cast<size_t>(n));
            // Splits the interleaved samples into one ring per channel, scaled so that -32768
            // becomes -1. Afterwards ringPos_ is the next slot to write, which is also the oldest
            // sample.
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < 2; ++c)
                    ring_[static_cast<size_t>(c)][ringPos_] =
                        renderBuffer_[static_cast<size_t>(i) * 2 + c] * (1.f / 32768.f);
                ringPos_ = (ringPos_ + 1) % kRingFrames;
            }
            frames -= n;
        }
    }

    // The device's latency is the same for every source; any one of ours can report it, playing
    // or not. The loopback device renders straight into the file and has none.
    double LatencySeconds() const override {
        if (!getSourcedv_ || voices_.empty()) return 0;
        MakeCurrent();
        ALdouble offsetAndLatency[2] = {0, 0};
        // The query fills in two values, the play offset and then the latency; only the second is
        // used.
        getSourcedv_(voices_.front().source, AL_SEC_OFFSET_LATENCY_SOFT, offsetAndLatency);
        if (alGetError() != AL_NO_ERROR || !std::isfinite(offsetAndLatency[1])) return 0;
        return std::max(offsetAndLatency[1], 0.0);
    }

    // Copies the latest samples, oldest first. With ringPos_ at 10 in a longer ring, a count of 4
    // reads slots 6 to 9. A count above kRingFrames is cut and the rest of `out` stays untouched;
    // slots not rendered yet read as 0. Any channel but 1 gives the left one.
    bool RecentOutput(int channel, float* out, int count) const override {
        if (!loopback_) return false;
        const auto& ring = ring_[channel == 1 ? 1 : 0];
        count = std::min(count, kRingFrames);
        // Adding kRingFrames first keeps the unsigned subtraction from wrapping below zero.
        size_t at = (ringPos_ + kRingFrames - static_cast<size_t>(count)) % kRingFrames;
        for (int i = 0; i < count; ++i) {
            out[i] = ring[at];
            at = (at + 1) % kRingFrames;
        }
        return true;
    }

    // The destructor calls this as well, so the writer's Finish can run twice, and also for a
    // device output that never opened a file.
    void Finish() override { wav_.Finish(); }

private:
    struct Voice {
        ALuint source;
        // Set only while the voice has a started clip. This strong reference keeps the matching
        // upload from expiring while its buffer is on the source.
        AudioClipPtr clip;
    };
    // The weak reference lets a clip die while its buffer is cached. A new clip may then get the
    // same address, so a lookup must check expiry as well as `key`.
    struct Upload {
        const AudioClip* key;
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer;
    };

    // The current context is shared by the whole process, so methods call this before touching
    // sources or buffers in case another context was selected.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // Returns the cached buffer of a live clip, or uploads it and remembers it. Expired uploads
    // are cleared only on a cache miss. 0 means the upload failed, and Start then leaves the voice
    // empty.
    ALuint BufferFor(const AudioClipPtr& clip) {
        for (const Upload& u : uploads_)
            if (u.key == clip.get() && !u.clip.expired()) return u.buffer;
        // Clips that are gone can no longer be on a source; their buffers go now.
        for (Upload& u : uploads_)
            if (u.clip.expired()) alDeleteBuffers(1, &u.buffer);
        uploads_.erase(std::remove_if(uploads_.begin(), uploads_.end(),
                                      [](const Upload& u) { return u.clip.expired(); }),
                       uploads_.end());
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // OpenAL copies the samples, and the size is in bytes over all channels, hence the
        // multiplication by sizeof(int16_t).
        alBufferData(buffer, format, clip->data().data(),
                     static_cast<ALsizei>(clip->data().size() * sizeof(int16_t)),
                     clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Error: OpenAL could not take the clip " + clip->name());
            alDeleteBuffers(1, &buffer);
            alGetError();
            return 0;
        }
        uploads_.push_back({clip.get(), clip, buffer});
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int rate_;
    int resampler_ = -1;
    bool directChannels_ = false;
    LPALGETSOURCEDVSOFT getSourcedv_ = nullptr;
    std::vector<Voice> voices_;
    std::vector<Upload> uploads_;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    std::vector<int16_t> renderBuffer_;
    // Part of a frame owed to the next Advance, at least 0 and below 1.
    double carry_ = 0;
    WavWriter wav_;
    std::array<std::vector<float>, 2> ring_;
    size_t ringPos_ = 0;
};

}  // namespace

// Until the OpenALOutput exists, each failure has to close the device by hand; after that,
// returning null destroys the object, and its destructor cleans up.
std::unique_ptr<AudioOutput> OpenOpenALDeviceOutput(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        error = "the sound device would not make a context";
        return nullptr;
    }
    // The constructor needs a current context for its AL calls.
    alcMakeContextCurrent(context);
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // Falls back to 44100 if the device reports no usable rate.
    auto output = std::make_unique<OpenALOutput>(device, context, false, rate > 0 ? rate : 44100);
    if (!output->HasVoices()) {
        error = "the sound device has no sources to play on";
        return nullptr;
    }
    return output;
}

// The extension and its functions are looked up with a null device, because no device is open yet.
// As with the device output, cleanup passes to the OpenALOutput once it is made.
std::unique_ptr<AudioOutput> OpenOpenALWaveOutput(const std::string& wavePath, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device) {
        error = "the OpenAL loopback device could not be opened";
        return nullptr;
    }
    if (formatSupported && !formatSupported(device, kWaveRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        error = "the OpenAL loopback device cannot mix 16-bit stereo at 44100 Hz";
        return nullptr;
    }
    // Pairs of attribute and value, ended by 0. They must agree with the 16-bit stereo layout of
    // renderBuffer_ and with the rate given to OpenALOutput.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kWaveRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        error = "the OpenAL loopback device would not make a context";
        return nullptr;
    }
    alcMakeContextCurrent(context);
    auto output = std::make_unique<OpenALOutput>(device, context, true, kWaveRate);
    if (!output->CanRender() || !output->HasVoices()) {
        error = "the OpenAL loopback device cannot render";
        return nullptr;
    }
    // The file is opened last, so none of the failures above touches the path.
    if (!output->OpenWave(wavePath)) {
        error = "the WAV file " + wavePath + " cannot be created";
        return nullptr;
    }
    return output;
}

}  // namespace engine
