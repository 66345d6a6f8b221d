/*
 * Works out what the options panel shows and what applying it changes, without touching the
 * window, the music or the settings. The panel's functions alter the caller's OptionChoices in
 * place, while PlanApply only compares them with the running state and returns the differences for
 * the caller to carry out.
 */
#include "mainwindow/optionpanel.h"

#include <cstddef>

OptionTicks TicksOf(const OptionChoices& choices)
{
    OptionTicks ticks;
    // Levels count from 1 and ticks from 0: level 3 ticks index 2, and a level outside 1 to 5
    // ticks nothing.
    for (std::size_t i = 0; i < ticks.imgLevelSelect.size(); ++i)
        ticks.imgLevelSelect[i] = static_cast<int>(i) + 1 == choices.OptionLevel;
    ticks.imgMusicSelect = {choices.OptionMusic, choices.OptionSound};
    return ticks;
}

void OpenOptions(OptionChoices& choices, bool backgroundMusic, bool sound)
{
    choices.OptionMusic = backgroundMusic;
    choices.OptionSound = sound;
}

void PickLevel(OptionChoices& choices, int index)
{
    if (index >= 0 && index <= 4) choices.OptionLevel = static_cast<std::int16_t>(index + 1);
}

void ToggleOption(OptionChoices& choices, int index)
{
    if (index == 0) choices.OptionMusic = !choices.OptionMusic;
    else if (index == 1) choices.OptionSound = !choices.OptionSound;
}

OptionApply PlanApply(const OptionChoices& choices, std::int16_t gameLevel, bool musicOn)
{
    OptionApply apply;
    // NewLevel stays empty when the level is unchanged, so applying other choices does not restart
    // the game.
    if (choices.OptionLevel != gameLevel) apply.NewLevel = choices.OptionLevel;
    if (choices.OptionMusic && !musicOn) apply.Music = MusicChange::Start;
    else if (!choices.OptionMusic && musicOn) apply.Music = MusicChange::Stop;
    apply.Sound = choices.OptionSound;
    apply.MusicSetting = choices.OptionMusic;
    return apply;
}
