#pragma once

#include "scores/windows/dialogprotocol.h"
#include "services/msgbox/msgprotocol.h"

#include <string>

class QWidget;

// The two windows of the game over, each modal over owner (the main window); the decision and
// the entry are the session's. Both return false when the program began closing while the
// window was up.

// The notice "Game over!" with its OK button only, the text at 110 pixels from the left.
bool ShowGameOverNotice(MsgProtocol& msg, QWidget& owner);

// The name page of the dialog, offering playerName: OK sets it to the name typed, Cancel empties
// it, the close button leaves it as it was.
bool ShowNamePage(DialogProtocol& dialog, std::string& playerName, MsgProtocol& msg, QWidget& owner);
