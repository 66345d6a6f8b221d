#pragma once

// The design data of a window: its child controls with their place and look, and each control's
// stored property values. One JSON file per window, assets/forms/<window>.json, compiled in as the
// resource ":/forms/<window>.json". The format:
//
//   { "window": "frmMsg",
//     "properties": { ... },                    // the window's own stored values (optional)
//     "controls": [
//       { "name": "cmdYesNo", "index": 0,       // "index" only for members of a control array
//         "kind": "button",                     // surface | picture | image | label | textbox |
//                                               // timer | button | musicplayer
//         "container": "",                      // "" or absent: the window; else "picOption" or
//                                               // "picSkin(2)" (an array member)
//         "left": 48, "top": 120, "width": 78, "height": 26,   // pixels of the container
//         "visible": false,                     // default true
//         "font": { "name": "Arial", "size": 9.75, "weight": 700, "italic": false,
//                   "underline": false, "strikethrough": false, "charset": 0 },   // optional
//         "tooltip": "Close",                   // the host's tooltip of the control (optional)
//         "picture": ":/pictures/...",          // design picture (optional)
//         "properties": { "appearance": 2, ... } // kind-specific stored values; a button's ButtonEx store
//       } ] }
//
// Stored values in "properties": a JSON number is an integer, true/false a Boolean, a string a
// text, {"font": {...}} a font object and {"picture": "path"} a picture object ("" an empty one).
// Keys are matched without regard to case. Fields a reader does not know are ignored, so later
// kinds add their own keys to "properties".
//
// A control array may be written once, as templates that the reader repeats:
//
//   { "array": { "index": 0,                    // the first member's index (default 0)
//                "count": 48,                   // members: indices index .. index + count - 1
//                "rows": 8,                     // members per column (default count: one column)
//                "step": { "left": 0, "top": 24 },        // from one row to the next
//                "columnstep": { "left": 0, "top": 0 },   // from one column to the next
//                "containerstep": 1 },          // added per column to the container's index
//     "controls": [ { "name": "Label1", "kind": "label", "container": "picList(0)",
//                     "left": 8, "top": 8, ...,            // member 0's place
//                     "properties": { "caption": ["1:", "2:", ...] } } ] }   // a list: one value per row
//
// Member m (row m % rows, column m / rows) of each template gets the index index + m, the place
// of the template moved by row steps and column steps, and the container index moved by column
// container steps; members come one after another, each with all its templates in their order.
// Indices stay within 0..32767 and places within -32768..32767; a template carries no "index",
// and a control given twice (same name and index) makes the whole design malformed.

#include "platform/ui/font.h"
#include "platform/ui/picture.h"
#include "platform/ui/propertybag.h"

#include <QByteArray>
#include <QString>

#include <vector>

enum class ControlKind { Surface, Picture, Image, Label, TextBox, Timer, Button, MusicPlayer };

struct ControlDesign {
    QString Name;
    int Index = -1;  // -1: not a member of a control array
    ControlKind Kind = ControlKind::Surface;
    QString Container;  // empty: the window
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
    FontRef Font;        // null: the container's font
    QString ToolTip;
    PictureRef Picture;  // null: no design picture
    PropertyBag Properties;
};

struct WindowDesign {
    QString Window;
    PropertyBag Properties;
    std::vector<ControlDesign> Controls;

    // The control of that name (and array index), or null.
    const ControlDesign* Find(const QString& name, int index = -1) const;
};

// Parses design data; false with a message in *error on malformed input (design stays untouched).
bool ParseWindowDesign(const QByteArray& json, WindowDesign& design, QString* error = nullptr);
QByteArray SerializeWindowDesign(const WindowDesign& design);

// The design data of a window from ":/forms/<window>.json". A missing or malformed file is
// reported with qWarning and gives a design without controls.
WindowDesign LoadWindowDesign(const QString& window);

QString ControlKindName(ControlKind kind);
