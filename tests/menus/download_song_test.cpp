// Fetching a song file: progress each frame, the four outcomes in the log, the clip dropped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/wav_writer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/ui/main_menu.hpp"

namespace {

// Runs the menu's song download as a routine on a bare component and steps the runtime by hand
// until it ends. Progress arrives through the callback, while the outcome is read from the
// captured log. The songs are file URLs, to the built resources or to a temporary directory that
// lasts for one test.
class Host : public engine::Component {};

class DownloadSongTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The process id keeps test processes running side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("floatwell-download-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the download to its end; the progress values it reported.
    std::vector<float> Download(const std::string& url) {
        std::vector<float> progress;
        auto handle = host->StartRoutine(
            Floatwell::Menus::MainMenu::DownloadSong(url, [&](float p) { progress.push_back(p); }));
        // At most 600 frames, 10 s of game time, so a download that never ends fails the next
        // check instead of hanging.
        for (int i = 0; i < 600 && handle.IsRunning(); ++i) rt.Frame(1 / 60.f);
        EXPECT_FALSE(handle.IsRunning());
        return progress;
    }
    std::string Url(const std::string& file) const { return "file://" + (dir / file).string(); }

    engine::Runtime rt;
    engine::LogCapture log;
    std::filesystem::path dir;
    Host* host = nullptr;
};

TEST_F(DownloadSongTest, ASongFileDownloadsWithSuccessReportingItsProgress) {
    const std::string song = FLOATWELL_BINARY_DIR "/resources/Audio/Songs/sunny_splash.ogg";
    // Checked first, so that an unbuilt resource isn't mistaken for a failed download.
    ASSERT_TRUE(std::filesystem::exists(song));
    const std::string url = "file://" + song;
    const auto progress = Download(url);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Song " + url + " downloaded with success"));
    for (float p : progress) {
        EXPECT_GE(p, 0.f);
        EXPECT_LE(p, 1.f);
    }
}

TEST_F(DownloadSongTest, EachFailureSaysWhatWentWrong) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // download.
    std::ofstream(dir / "notes.txt") << "not a song";
    {
        engine::WavWriter empty;
        // Nothing is written between Open and Finish, which leaves a mono WAV without samples.
        ASSERT_TRUE(empty.Open((dir / "silence.wav").string(), 1, 44100));
        ASSERT_TRUE(empty.Finish());
    }
    // A file that isn't audio, a file that doesn't exist, and a host under the reserved .invalid
    // domain, which never resolves.
    struct Case {
        std::string url, line;
    } cases[] = {
        {Url("notes.txt"), "The song downloaded with url: " + Url("notes.txt") + " is null"},
        {Url("missing.ogg"), "An Error occur: ConnectionError"},
        {"ftp://example.invalid/song.ogg", "An Error occur: ConnectionError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The last two cases expect the same line, so without clearing, the third would pass on
        // the second's message.
        log.Clear();
        Download(c.url);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line));
    }
    // A WAV with no samples decodes to nothing or to a clip without length; either is reported.
    log.Clear();
    Download(Url("silence.wav"));
    EXPECT_TRUE(log.Contains(
                    engine::LogLevel::Error,
                    "The LENGTH of the song downloaded with url " + Url("silence.wav") + " is 0") ||
                log.Contains(engine::LogLevel::Error,
                             "The song downloaded with url: " + Url("silence.wav") + " is null"));
}

}  // namespace
