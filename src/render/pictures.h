#pragma once

// The design pictures (window backgrounds, button skins, tiles, digits, face, emblem, icon) are
// compiled into the program as Qt resources under ":/pictures/". Call InitPictures() once, after
// the application object exists and before the first picture is read; it registers the resource
// of the static library vantorix_pictures, which the linker would otherwise leave out.
void InitPictures();
