/*
 * Makes the audio tests' input in code and reads results back for checking. Sine produces
 * interleaved 16-bit samples that go straight into an in-memory clip or through WriteWav or
 * WriteOgg to disk, while ReadWav and Rms turn a written file back into samples and a loudness to
 * compare. The writers create the parent folders themselves, so a test can pass a path inside its
 * TempDir directly. Setup that fails in a checked step throws std::runtime_error, which ends the
 * test there.
 */
#include "test_clips.hpp"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>

#include "engine/audio/pcm_decoders.hpp"
#include "engine/audio/wav_writer.hpp"

namespace fs = std::filesystem;

namespace audiotest {

std::vector<int16_t> Sine(double seconds, double hz, int rate, int channels, float level) {
    // Rounded rather than cut, so a product that lands just under a whole number does not lose a
    // frame.
    const size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<int16_t> pcm(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double v =
            level * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        // Each channel gets the same value. A level within 0..1 keeps the product inside int16_t:
        // at 0.5 the peak is 16383.
        for (int c = 0; c < channels; ++c) pcm[i * channels + c] = static_cast<int16_t>(v * 32767);
    }
    return pcm;
}

engine::AudioClipPtr SineClip(const std::string& name, double seconds, double hz, int rate,
                              int channels) {
    return std::make_shared<engine::AudioClip>(name, channels, rate,
                                               Sine(seconds, hz, rate, channels));
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an exception.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWav(const std::string& path, const std::vector<int16_t>& pcm, int channels, int rate) {
    fs::create_directories(fs::path(path).parent_path());
    engine::WavWriter w;
    if (!w.Open(path, channels, rate)) throw std::runtime_error("cannot write " + path);
    // The writer counts frames, not samples: 200 stereo samples are 100 frames.
    w.Write(pcm.data(), pcm.size() / channels);
    w.Finish();
}

// Encodes in the order libvorbis needs: the three header packets first, then blocks of audio, then
// an end mark that drains the encoder. Packets are gathered into Ogg pages, and each page is
// written as it fills.
void WriteOgg(const std::string& path, const std::vector<int16_t>& pcm, int channels, int rate) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0)
        throw std::runtime_error("vorbis init");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto writePage = [&](const ogg_page& p) {
        out.write(reinterpret_cast<const char*>(p.header), p.header_len);
        out.write(reinterpret_cast<const char*>(p.body), p.body_len);
    };
    while (ogg_stream_flush(&os, &page)) writePage(page);
    const size_t frames = pcm.size() / channels;
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min<size_t>(4096, frames - at);
        if (n == 0) {
            // Writing zero frames tells the encoder the input has ended. With 10000 frames the
            // passes take 4096, 4096, 1808 and then 0; the last one yields the packet whose page
            // carries the end mark and stops the loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(at + i) * channels + c] / 32768.f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    writePage(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // The block and the DSP state refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

WavData ReadWav(const std::string& path) {
    std::string error;
    auto clip = engine::DecodeWav(ReadBytes(path), "read", error);
    if (!clip) throw std::runtime_error(path + ": " + error);
    return {clip->channels(), clip->frequency(), clip->data()};
}

double Rms(const std::vector<int16_t>& pcm) {
    if (pcm.empty()) return 0;
    double sum = 0;
    for (int16_t s : pcm) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(pcm.size())) / 32768.0;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = (fs::temp_directory_path() / ("floatwell-audio-" + std::to_string(rd()))).string();
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error code overload keeps a failed delete from throwing out of the destructor, which
    // would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& relative) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    return p.string();
}

}  // namespace audiotest
