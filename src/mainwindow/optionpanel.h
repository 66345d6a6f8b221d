#pragma once

// The options panel's choices and ticks, and what applying them changes. Standard C++ only: the
// main window shows the ticks and carries out an apply in the order given here. The choices
// themselves are the program's (OptionChoices, in the session state).

#include "session/sessionstate.h"

#include <array>
#include <cstdint>
#include <optional>

// Which tick boxes show the tick: imgLevelSelect(i) for level i + 1, imgMusicSelect(0) for the
// music and imgMusicSelect(1) for the sound effects.
struct OptionTicks {
    std::array<bool, 5> imgLevelSelect{};
    std::array<bool, 2> imgMusicSelect{};
    friend bool operator==(const OptionTicks&, const OptionTicks&) = default;
};

OptionTicks TicksOf(const OptionChoices& choices);

// Opening the panel: music and sound start from the settings in force; the level is kept.
void OpenOptions(OptionChoices& choices, bool backgroundMusic, bool sound);

// A click on the tick of level index + 1 (index 0 to 4) picks that level; another index does nothing.
void PickLevel(OptionChoices& choices, int index);

// A click on imgMusicSelect(0) turns the music choice over, on imgMusicSelect(1) the sound choice.
void ToggleOption(OptionChoices& choices, int index);

enum class MusicChange { None, Start, Stop };

// What applying the choices does, in this order: a changed level is stored and a new game starts
// at it; the music starts or stops only when the choice differs from what plays; the sound
// switch takes the choice; both switches are written to the settings every time.
struct OptionApply {
    std::optional<std::int16_t> NewLevel;
    MusicChange Music = MusicChange::None;
    bool Sound = false;         // the new sound switch, written as "Sound"
    bool MusicSetting = false;  // written as "BackgroundMusic"
};

OptionApply PlanApply(const OptionChoices& choices, std::int16_t gameLevel, bool musicOn);
