#include "services/modulemusic.h"

void ModuleMusic::PlayWave(const QString& FileName, int16_t Wait) { EffectPlayer.Play(FileName, Wait != 0); }
