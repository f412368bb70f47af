/*
 * Prepares a song on a worker thread; Take joins it before moving the result out.
 */
#include "game/mysongs/import_job.hpp"

ImportJob::ImportJob(ImportRequest request) : request_(std::move(request)) {
    thread_ = std::thread([this] {
        prepared_ = PrepareSong(request_, &progress_);
        // Stored last, so Done implies prepared_ is complete.
        done_.store(true);
    });
}

ImportJob::~ImportJob() {
    if (thread_.joinable()) thread_.join();
}

PreparedSong ImportJob::Take() {
    if (thread_.joinable()) thread_.join();
    return std::move(prepared_);
}
