#pragma once
// The player's own settings, kept in the save: the music and sound switches, the steering
// sensitivity and the audio offset. The getters read the save's cache, never the store, so a run
// may ask every frame; without a save manager (tools, tests of other parts) they give the
// defaults, the way a new save does.

class PlayerSettings {
public:
    // Sideways travel per pixel of drag, as a multiple of the default, in steps of 0.1: a phone
    // player may want the edge twice as far away, a tablet player half as far.
    static constexpr float kSteeringLowest = 0.5f;
    static constexpr float kSteeringHighest = 2.f;
    static float SteeringSensitivity();
    static void SetSteeringSensitivity(float multiple);

    // How many ms ahead of the run the song starts beyond what the sound device reports: what
    // wireless headphones and phone audio add on their way to the ear.
    static int AudioOffsetMs();
    static void SetAudioOffsetMs(int ms);
    // The whole lead, in seconds of listening: the stored offset plus the device's own output
    // latency, so a player who never calibrated is already closer.
    static double SongLeadSeconds();

    // Each also switches the audio manager at once.
    static void SetMusicOn(bool on);
    static void SetSoundOn(bool on);
    // Once the save has loaded: the switches as the player left them.
    static void ApplyStoredSwitches();
};
