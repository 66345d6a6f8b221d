#pragma once

// What the session needs of the windows, as small interfaces of pure virtual calls: the main
// window implements them, tests fake them. The game's own calls (StartGame's, the turn's) go
// through GamePort and TurnPort.

#include <cstdint>
#include <filesystem>
#include <string>

// The four keys of the settings file's [Settings] section as start-up reads them; a missing,
// empty or unreadable key gives the default.
struct StartSettings {
    bool BackgroundMusic = false;
    bool Sound = false;
    std::int16_t GameLevel = 1;  // 1..5
    bool AutoSave = false;
};

// The start-up and the closing step.
class SessionPort {
public:
    virtual ~SessionPort() = default;

    // Takes file as the settings file of the run (the options panel writes to it later) and reads
    // the four keys from it.
    virtual StartSettings ReadSettings(const std::filesystem::path& file) = 0;

    // Opens the sound device now, so that the first effect does not wait for it.
    virtual void OpenSoundDevice() = 0;

    // The background music: track 0 from its beginning with the end-of-track check running; and
    // the player and the check stopped.
    virtual void StartMusic() = 0;
    virtual void StopMusic() = 0;

    // Loads the ball sprite sheet and its key colour. Empty on success; otherwise the message that
    // names the file that could not be loaded.
    virtual std::string LoadBallSheet() = 0;
};

// The game over.
class GameOverPort {
public:
    virtual ~GameOverPort() = default;

    // The board takes no clicks from here on.
    virtual void DisableBoard() = 0;

    // Shows the best score of the level in force.
    virtual void ShowBestScore(std::int16_t best) = 0;

    // Tells the player "Game over!" and waits until the notice is closed. False when the program
    // began closing while it was up.
    virtual bool TellGameOver() = 0;

    // The name page, offering playerName and waiting until it is closed: OK sets playerName to
    // the name typed, Cancel empties it, the close button leaves it. False when the program began
    // closing while it was up.
    virtual bool AskPlayerName(std::string& playerName) = 0;
};
