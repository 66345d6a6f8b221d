#pragma once

// The message box's protocol, held for the whole run: before a show, blYesNo chooses the Yes and
// No buttons over a lone OK; after it, blValue holds the answer (Yes true).
struct MsgProtocol {
    bool blYesNo = false;
    bool blValue = false;
};
