#pragma once

#include "platform/ui/formloader.h"

// The control kinds of this program's windows: the platform's own and ButtonEx.
ControlKinds ProgramControlKinds();

// Loads one of this program's windows from its design data, buttons included.
FormControls LoadForm(Form& form, const WindowDesign& design);
