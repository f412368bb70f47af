/*
 * Makes one damaged copy of a clip's bytes per call. Each choice is a draw from the caller's Rng,
 * so the same draws on the same bytes give the same damage again. MutateAudio sends Ogg bytes to a
 * mutator that first maps the pages, and WAV bytes to one that first lists the chunks; both then
 * draw one of eight kinds of damage. Ogg changes meant to get as far as the Vorbis decoder have
 * the page checksum computed again afterwards, while the others leave it stale. The result carries
 * the damaged bytes and a short description, which the drill puts in its label.
 */
#include <fmt/format.h>

#include <array>
#include <cstring>

#include "mutation.hpp"

namespace drill {

namespace {

// `at` is the offset of the page's "OggS" mark. `size` covers the whole page: 27 fixed bytes, one
// lacing byte for each of the `segments`, then the body.
struct Page {
    size_t at, size, segments;
};

// Walks from page to page and stops at the first that lacks the mark or does not fit whole, so a
// listed page can be indexed without another bounds check as long as `b` keeps its length. Lacing
// bytes 255, 255 and 10 give a body of 520 bytes and a page of 27 + 3 + 520 = 550.
std::vector<Page> Pages(const std::string& b) {
    std::vector<Page> pages;
    size_t pos = 0;
    while (pos + 27 <= b.size() && std::memcmp(b.data() + pos, "OggS", 4) == 0) {
        const size_t segments = static_cast<unsigned char>(b[pos + 26]);
        if (pos + 27 + segments > b.size()) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[pos + 27 + i]);
        const size_t size = 27 + segments + body;
        if (pos + size > b.size()) break;
        pages.push_back({pos, size, segments});
        pos += size;
    }
    return pages;
}

// The page checksum (CRC-32, polynomial 0x04c11db7, not reflected, over the page with the field
// zeroed): set again after a change, so the damage reaches the Vorbis decoder instead of being
// dropped by the Ogg layer as a bad page.
void Reseal(std::string& b, const Page& p) {
    if (p.at + p.size > b.size()) return;
    for (int i = 0; i < 4; ++i) b[p.at + 22 + static_cast<size_t>(i)] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < p.size; ++i) {
        // The byte enters at the top of the register because this CRC is not reflected; the bit
        // shifted out at the top decides whether the polynomial is mixed in.
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(b[p.at + i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        b[p.at + 22 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
}

// Writes the low byte first whatever the host's order: 999 becomes e7 03 00 00. A field that would
// not fit whole is left alone, so callers need not check the offset.
void Put32(std::string& b, size_t at, uint32_t v) {
    if (at + 4 > b.size()) return;
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& b, size_t at, uint16_t v) {
    if (at + 2 > b.size()) return;
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>(v >> 8);
}

// Sizes at the edges of 32-bit arithmetic: 0x7fffffff is the largest signed value, 0x80000000
// turns negative when read as signed, and those near the top wrap once a header is added, as in
// 0xfffffff0 + 16 = 0.
const std::array<uint32_t, 8> kSizes{0u,          1u,          15u,         0x7fffffffu,
                                     0x80000000u, 0xfffffff0u, 0xfffffffeu, 0xffffffffu};

Mutated MutateOgg(std::string b, Rng& rng) {
    Mutated m;
    const std::vector<Page> pages = Pages(b);
    if (pages.empty()) {
        m.what = "not paged";
        m.text = std::move(b);
        return m;
    }
    // Half the draws go to the first three pages, so that the stream's start is hit often even in
    // a long song. `page` must refer into `pages`, not to a copy, since its index is found by
    // pointer subtraction below.
    const Page& page =
        rng.OneIn(2) ? pages[rng.Below(std::min<size_t>(3, pages.size()))] : rng.Pick(pages);
    const size_t pageIndex = static_cast<size_t>(&page - pages.data());
    const size_t body = page.at + 27 + page.segments;
    switch (rng.Below(8)) {
        case 0: {  // granule position: the length the stream claims
            const uint64_t claims[] = {
                0, 1, uint64_t{1} << 33, uint64_t{1} << 62, ~uint64_t{0}, uint64_t{1} << 63};
            const uint64_t g = claims[rng.Below(std::size(claims))];
            for (int i = 0; i < 8; ++i)
                b[page.at + 6 + static_cast<size_t>(i)] = static_cast<char>(g >> (8 * i));
            Reseal(b, page);
            m.what = fmt::format("page {} claims granule {}", pageIndex, g);
            break;
        }
        case 1: {  // the end-of-stream and continuation flags
            const unsigned char flags = static_cast<unsigned char>(rng.Below(8));
            b[page.at + 5] = static_cast<char>(flags);
            Reseal(b, page);
            m.what = fmt::format("page {} flags 0x{:02x}", pageIndex, flags);
            break;
        }
        case 2: {  // a lacing value: the page no longer adds up
            // A page without segments has no lacing byte to change, so the bytes go on as they
            // were.
            if (page.segments == 0) break;
            const size_t s = rng.Below(page.segments);
            const unsigned char v = rng.OneIn(2) ? 255 : static_cast<unsigned char>(rng.Below(256));
            b[page.at + 27 + s] = static_cast<char>(v);
            m.what = fmt::format("page {} segment {} length {}", pageIndex, s, v);
            break;
        }
        case 3: {  // a page zeroed, as a disk or a copy could leave it
            std::memset(b.data() + page.at, 0, page.size);
            m.what = fmt::format("page {} zeroed", pageIndex);
            break;
        }
        case 4: {  // the identification header's fields, resealed
            // Packet 1: 0x01 "vorbis", version (4), channels (1), rate (4), bitrates (12),
            // block sizes (1), framing (1).
            const size_t id = pages[0].at + 27 + pages[0].segments;
            // Counted from the packet's start, channels lie at 7 + 4 = 11, the rate at 12 and the
            // block sizes at 12 + 4 + 12 = 28. A draw of channels or block sizes whose byte would
            // lie past the end falls through to the version change.
            const size_t field = rng.Below(4);
            if (field == 0 && id + 11 < b.size()) {
                const unsigned char ch[] = {0, 3, 8, 255};
                b[id + 11] = static_cast<char>(ch[rng.Below(4)]);
                m.what = fmt::format("channels {}", static_cast<unsigned char>(b[id + 11]));
            } else if (field == 1) {
                const uint32_t rates[] = {0, 1, 999, 384001, 0x7fffffffu, 0xffffffffu};
                const uint32_t r = rates[rng.Below(std::size(rates))];
                Put32(b, id + 12, r);
                m.what = fmt::format("sample rate {}", r);
            } else if (field == 2 && id + 28 < b.size()) {
                const unsigned char blocks[] = {0x00, 0xff, 0x66, 0xdd, 0x5b};
                b[id + 28] = static_cast<char>(blocks[rng.Below(std::size(blocks))]);
                m.what =
                    fmt::format("block sizes 0x{:02x}", static_cast<unsigned char>(b[id + 28]));
            } else {
                Put32(b, id + 7, static_cast<uint32_t>(rng.Next()));
                m.what = "vorbis version changed";
            }
            // The identification header sits in the first page, whichever page was drawn above, so
            // that is the one to seal.
            Reseal(b, pages[0]);
            break;
        }
        case 5: {  // bytes inside a packet, resealed so the decoder sees them
            const size_t flips = 1 + rng.Below(8);
            m.what = fmt::format("page {}: {} packet bytes changed", pageIndex, flips);
            // An empty body leaves no range to draw a position from.
            if (page.at + page.size <= body) break;
            for (size_t i = 0; i < flips; ++i)
                b[body + rng.Below(page.at + page.size - body)] = static_cast<char>(rng.Below(256));
            Reseal(b, page);
            break;
        }
        case 6: {  // cut short, sometimes at a page boundary
            // A cut at the page's start leaves only whole pages, or an empty file when page 0 was
            // drawn.
            const size_t at = rng.OneIn(2) ? page.at : rng.Below(b.size());
            b.resize(at);
            m.what = fmt::format("cut short at byte {}", at);
            break;
        }
        default: {  // raw flips anywhere, checksums left as they are
            const size_t flips = 1 + rng.Below(16);
            for (size_t i = 0; i < flips; ++i)
                b[rng.Below(b.size())] = static_cast<char>(rng.Below(256));
            m.what = fmt::format("{} bytes changed", flips);
            break;
        }
    }
    m.text = std::move(b);
    return m;
}

// Offsets of the chunks after "RIFF....WAVE".
std::vector<size_t> Chunks(const std::string& b) {
    std::vector<size_t> out;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        // A chunk is listed once its 8-byte header fits, even if the size it claims runs past the
        // end of the file.
        out.push_back(pos);
        uint32_t size = 0;
        std::memcpy(&size, b.data() + pos + 4, 4);
        // Bodies are padded to an even length: size 5 steps 8 + 5 + 1 = 14. Adding in a 64-bit
        // size_t keeps a size of 0xffffffff from wrapping into a small step.
        pos += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    return out;
}

Mutated MutateWav(std::string b, Rng& rng) {
    Mutated m;
    const std::vector<size_t> chunks = Chunks(b);
    // Where the chunks lie in a plain WAV, kept when the walk finds none: 12 + 8 + 16 = 36. With
    // the 40-byte extensible format chunk the data is found at 60 instead.
    size_t fmtAt = 12, dataAt = 36;
    for (size_t c : chunks) {
        if (b.compare(c, 4, "fmt ") == 0) fmtAt = c;
        if (b.compare(c, 4, "data") == 0) dataAt = c;
    }
    switch (rng.Below(8)) {
        case 0: {
            const uint32_t v = kSizes[rng.Below(kSizes.size())];
            Put32(b, 4, v);
            m.what = fmt::format("RIFF size {}", v);
            break;
        }
        case 1: {
            const uint32_t v = kSizes[rng.Below(kSizes.size())];
            Put32(b, fmtAt + 4, v);
            m.what = fmt::format("format chunk size {}", v);
            break;
        }
        case 2: {
            // 3 bytes hold one and a half 16-bit samples, so the data ends inside a sample.
            const uint32_t v = rng.OneIn(4) ? 3u : kSizes[rng.Below(kSizes.size())];
            Put32(b, dataAt + 4, v);
            m.what = fmt::format("data chunk size {}", v);
            break;
        }
        case 3: {  // one format field
            const size_t field = rng.Below(5);
            const uint16_t small[] = {0, 1, 2, 3, 7, 12, 64, 0xfffe, 0xffff};
            const uint16_t v = small[rng.Below(std::size(small))];
            // The rate is the one 32-bit field here, so it takes its own values and leaves early;
            // the 0 in `offsets` only holds its place.
            if (field == 2) {
                const uint32_t rates[] = {0, 1, 999, 384001, 0xffffffffu, 8000};
                const uint32_t r = rates[rng.Below(std::size(rates))];
                Put32(b, fmtAt + 12, r);
                m.what = fmt::format("sample rate {}", r);
                break;
            }
            const size_t offsets[] = {8, 10, 0, 20, 22};  // format, channels, -, align, bits
            Put16(b, fmtAt + offsets[field], v);
            m.what = fmt::format("format field +{} = {}", offsets[field], v);
            break;
        }
        case 4: {  // a chunk id renamed, or the chunks swapped
            const size_t c = chunks.empty() ? 12 : rng.Pick(chunks);
            const char* ids[] = {"dat@", "fmt\0", "LIST", "data", "fmt "};
            const char* id = ids[rng.Below(std::size(ids))];
            // Copies exactly four bytes, so the zero in "fmt\0" goes in too. The chunk's size and
            // body stay where they were.
            if (c + 4 <= b.size()) std::memcpy(b.data() + c, id, 4);
            m.what = fmt::format("chunk at {} renamed", c);
            break;
        }
        case 5: {  // an unknown chunk claiming to be huge, before the data
            std::string junk = "junk";
            junk.resize(8);
            Put32(junk, 4, kSizes[rng.Below(kSizes.size())]);
            // The junk chunk has a header but no body, so a claimed size above 0 reaches into the
            // data chunk behind it. The min matters when `dataAt` is still the default and the
            // file is shorter: insert throws for a position past the end.
            b.insert(std::min(dataAt, b.size()), junk);
            m.what = "a huge unknown chunk before the data";
            break;
        }
        case 6: {
            // Half the cuts fall in the first 64 bytes, where the headers are; the min keeps the
            // draw inside a shorter file.
            const size_t at =
                rng.OneIn(2) ? rng.Below(std::min<size_t>(b.size(), 64)) : rng.Below(b.size());
            b.resize(at);
            m.what = fmt::format("cut short at byte {}", at);
            break;
        }
        default: {
            const size_t flips = 1 + rng.Below(8);
            for (size_t i = 0; i < flips; ++i) {
                const size_t at =
                    rng.OneIn(2) ? rng.Below(std::min<size_t>(b.size(), 48)) : rng.Below(b.size());
                b[at] = static_cast<char>(rng.Below(256));
            }
            m.what = fmt::format("{} bytes changed", flips);
            break;
        }
    }
    m.text = std::move(b);
    return m;
}

}  // namespace

// MutateWav draws positions below the size, so empty bytes are answered here before either mutator
// runs. Both take their bytes by value, which leaves `original` intact for the next case.
Mutated MutateAudio(const std::string& original, bool isOgg, Rng& rng) {
    if (original.empty()) return {original, "empty", {}};
    return isOgg ? MutateOgg(original, rng) : MutateWav(original, rng);
}

}  // namespace drill
