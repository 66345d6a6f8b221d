// The start-up of the program, before the main window is first shown.

#include "session/session.h"

#include "base/filerewrite.h"
#include "game/gameport.h"
#include "game/newgame.h"
#include "scores/topfile.h"

#include <cstddef>

std::string StartSession(SessionState& state, const Clock& clock, const std::filesystem::path& dataFolder,
                         SessionPort& port, GamePort& host)
{
    // A missing data folder is made first, so that the high-score file and the saved game can be
    // written there; then the scratch copies that a save killed before its rename left behind go.
    MakeFolder(dataFolder);
    RemoveLeftoverScratchCopies(SavedGamePath(dataFolder));
    RemoveLeftoverScratchCopies(dataFolder / SettingsFileName);
    RemoveTopListLeftovers(dataFolder);

    const StartSettings settings = port.ReadSettings(dataFolder / SettingsFileName);
    SoundState& sounds = state.Sounds;
    sounds.BackgroundMusic = settings.BackgroundMusic;
    sounds.Sound = settings.Sound;
    if (sounds.Sound) port.OpenSoundDevice();  // now, not at the first effect
    sounds.MusicTrack = 0;
    if (sounds.BackgroundMusic) port.StartMusic();

    state.Scores.Summaries = SummarizeTopList(ReadTopList(dataFolder, state.Random, clock));

    GameState& game = state.Game;
    game.LinePoints = DefaultLinePoints;
    game.GameLevel = settings.GameLevel;
    state.Options.OptionLevel = game.GameLevel;
    state.AutoSave = settings.AutoSave;

    if (std::string failure = port.LoadBallSheet(); !failure.empty()) return failure;

    const std::filesystem::path savedGame = SavedGamePath(dataFolder);
    const bool resume = state.AutoSave && FileExists(savedGame);
    StartGame(game, state.Turn, state.Random, clock, host, resume ? StartMode::Resume : StartMode::NewGame,
              state.Scores.Summaries.TopMax[static_cast<std::size_t>(game.GameLevel)], savedGame);
    return {};
}
