/*
 * Prepares the message box and the name dialog for the end of a game; ShowFormType is set first
 * because ShowDialog loads the page it names.
 */
#include "scores/windows/gameover.h"

#include "scores/windows/frmdialog.h"
#include "services/msgbox/frmmsg.h"

#include <QString>

bool ShowGameOverNotice(MsgProtocol& msg, QWidget& owner)
{
    return ShowMsg(msg, &owner, false, 110, QStringLiteral("Game over!"));
}

bool ShowNamePage(DialogProtocol& dialog, std::string& playerName, MsgProtocol& msg, QWidget& owner)
{
    dialog.ShowFormType = ShowPlayerInfo;
    return ShowDialog(dialog, playerName, msg, &owner);
}
