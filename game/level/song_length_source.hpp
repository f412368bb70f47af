#pragma once
// Song lengths by level index, which place the timed entries of a block plan. The default reads
// the catalogue's authored seconds through each level's song; the audio manager answers with the
// loaded clip's real length once a song is loaded.

#include <array>
#include <map>
#include <vector>

#include "game/core/music_id.hpp"
#include "game/level/block_level.hpp"

class SongLengthSource {
public:
    virtual ~SongLengthSource() = default;
    // Seconds; 0 when the length is not known.
    virtual float SongLengthSeconds(int levelIndex) const = 0;
};

class SongCatalogueLengths : public SongLengthSource {
public:
    // `levels` is the block levels list the level indices refer to; it must outlive this.
    SongCatalogueLengths(const std::array<float, kMusicIdCount>& secondsBySong,
                         const std::vector<BlockLevelPtr>& levels)
        : secondsBySong_(secondsBySong), levels_(levels) {}

    float SongLengthSeconds(int levelIndex) const override;
    void SetSeconds(const std::array<float, kMusicIdCount>& secondsBySong) {
        secondsBySong_ = secondsBySong;
    }
    // The lengths of the songs outside the catalogue (a player's own).
    void SetOtherSeconds(std::map<MusicID, float> secondsBySong) {
        otherSeconds_ = std::move(secondsBySong);
    }

private:
    std::array<float, kMusicIdCount> secondsBySong_;
    std::map<MusicID, float> otherSeconds_;
    const std::vector<BlockLevelPtr>& levels_;
};
