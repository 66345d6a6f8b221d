#pragma once

// The message box's calling protocol, kept outside the box so that it outlives every showing.
struct MsgProtocol {
    bool blYesNo = false;  // set by the caller: true for a question (OK and Cancel), false for a notice (OK)
    bool blValue = false;  // the answer, read after the box has closed: true only when OK of a question closed it
};
