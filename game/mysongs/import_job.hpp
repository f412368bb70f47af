#pragma once
// An import running beside the game: PrepareSong on a thread of its own, so the window keeps
// drawing and playing while minutes of music are decoded, heard and encoded. The thread touches
// nothing of the game; what it prepared is taken on the game's thread, which finishes the import.

#include <atomic>
#include <thread>

#include "game/mysongs/song_import.hpp"

class ImportJob {
public:
    explicit ImportJob(ImportRequest request);
    // Waits for the thread.
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    const ImportRequest& Request() const { return request_; }
    // 0 to 1.
    float Progress() const { return progress_.load(); }
    bool Done() const { return done_.load(); }
    // What the thread prepared; once it is Done.
    PreparedSong Take();

private:
    ImportRequest request_;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
    PreparedSong prepared_;
    std::thread thread_;
};
