/*
 * Builds the set of control kinds, ButtonEx included, and loads windows with it.
 */
#include "controls/programforms.h"

#include "controls/buttonex.h"

ControlKinds ProgramControlKinds()
{
    ControlKinds kinds;
    RegisterButtonEx(kinds);
    return kinds;
}

FormControls LoadForm(Form& form, const WindowDesign& design) { return LoadForm(form, design, ProgramControlKinds()); }
