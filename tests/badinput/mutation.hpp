#pragma once
// Seeded damage for the bad-input drill: the same seed always gives the same damaged bytes, so a
// case that fails in CI can be replayed alone on any machine.

#include <cstdint>
#include <string>
#include <vector>

namespace drill {

// splitmix64: tiny, fully specified, and the same everywhere (the standard distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // In [0, n); 0 when n is 0.
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
    bool OneIn(size_t n) { return Below(n) == 0; }
    template <typename T>
    const T& Pick(const std::vector<T>& list) {
        return list[Below(list.size())];
    }

private:
    uint64_t state_;
};

// The seed of case `index` of a drill started with `seed`.
uint64_t CaseSeed(uint64_t seed, uint64_t index);

struct Mutated {
    // How the damaged file is laid down: its text; its text then zero bytes up to `grownTo`
    // (written sparse, so a file of a gigabyte costs nothing); or, in place of the file, a link
    // to a device that never stops giving bytes.
    enum class Form { Text, Grown, Endless };

    std::string text;
    std::string what;  // how it was damaged, for the failure message
    std::string at;    // the JSON pointer of the value changed, when one was
    Form form = Form::Text;
    std::uintmax_t grownTo = 0;
};

// One seeded mutation of a JSON text: cut short, a byte changed, a value of the wrong type, a
// field dropped or added or given twice, a huge, negative or absurd number (a coordinate of
// 1e30), a value millions of characters long, an unknown name, deep nesting, a file far larger
// than any the game reads or one without end, and for level files a malformed grid line.
Mutated MutateJson(const std::string& original, Rng& rng);

// One number of a JSON text made extreme (huge, tiny, zero or negative) but still valid JSON, to
// reach what a run does with the numbers a loader lets through.
Mutated MutateJsonNumber(const std::string& original, Rng& rng);

// One seeded mutation of an audio file's bytes: cut short, bytes flipped, sizes in its headers
// made huge or zero, a run of bytes (an Ogg page) zeroed.
Mutated MutateAudio(const std::string& original, bool isOgg, Rng& rng);

}  // namespace drill
