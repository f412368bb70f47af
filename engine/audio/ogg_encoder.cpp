/*
 * Drives libvorbis and libogg from float samples to a finished Ogg stream: samples become blocks,
 * blocks packets, packets pages, and pages go to the file. The three header packets come first,
 * then the audio in chunks, with each stage drained before more samples go in. One Encoder object
 * carries the libraries' state through all the stages. The file is left open for the caller, and
 * after a failure it may hold part of the stream.
 */
#include "engine/audio/ogg_encoder.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace engine {

namespace {

// Owns the encoder's state so every exit path releases it.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // These tell the destructor which later setup calls have run: refused settings return before
    // the dsp, block and stream states are set up.
    bool analysisReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // The order matters: the block goes before the dsp state it was made from, and info goes last
    // because the dsp state refers to it.
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (analysisReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

bool WritePage(std::FILE* out, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) ==
               static_cast<size_t>(page.body_len);
}

}  // namespace

bool EncodeOggVorbis(std::FILE* out, const float* left, const float* right, size_t frames, int rate,
                     const OggTags& tags, float quality, std::string& error) {
    Encoder enc;
    const int channels = right ? 2 : 1;
    if (vorbis_encode_init_vbr(&enc.info, channels, rate, quality) != 0) {
        error = "the Vorbis encoder refused its settings";
        return false;
    }
    if (!tags.title.empty()) vorbis_comment_add_tag(&enc.comment, "TITLE", tags.title.c_str());
    if (!tags.artist.empty()) vorbis_comment_add_tag(&enc.comment, "ARTIST", tags.artist.c_str());
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.analysisReady = true;
    ogg_stream_init(&enc.stream, static_cast<int>(tags.serial));
    enc.streamReady = true;

    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &commentPacket);
    ogg_stream_packetin(&enc.stream, &codebook);
    ogg_page page;
    // Flush, unlike pageout, emits a page even when it is not full; Vorbis requires the audio to
    // begin on a fresh page after the headers.
    while (ogg_stream_flush(&enc.stream, &page) != 0) {
        if (!WritePage(out, page)) {
            error = "write failed";
            return false;
        }
    }

    constexpr size_t kChunk = 4096;
    size_t position = 0;
    bool endOfStream = false;
    while (!endOfStream) {
        // 10000 frames go in as 4096, 4096 and 1808, then a count of 0 makes the closing write;
        // with no frames at all the first pass is the closing one.
        size_t count = std::min(kChunk, frames - position);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(count));
            std::copy_n(left + position, count, buffer[0]);
            if (right) std::copy_n(right + position, count, buffer[1]);
            position += count;
        }
        // A zero-length write marks the end of the stream.
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
                ogg_stream_packetin(&enc.stream, &packet);
                // Yields nothing until enough packets have gathered for a page, so packets may
                // stay in the stream from one chunk to the next.
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    if (!WritePage(out, page)) {
                        error = "write failed";
                        return false;
                    }
                    if (ogg_page_eos(&page)) endOfStream = true;
                }
            }
        }
        // Without this, a closing write that brought out no end page would be repeated without
        // end.
        if (count == 0 && !endOfStream) {
            // Everything is submitted; whatever remains sits in the last page.
            while (ogg_stream_flush(&enc.stream, &page) != 0) {
                if (!WritePage(out, page)) {
                    error = "write failed";
                    return false;
                }
            }
            endOfStream = true;
        }
    }
    return true;
}

}  // namespace engine
