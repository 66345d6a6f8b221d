#pragma once

// While one of these lives (around the construction of the application object), a toolkit that
// cannot reach a display does not abort with its advice to reinstall it: the program says in one
// line that it needs a graphical display and ends with status 1, without a core dump. Messages
// that the toolkit writes meanwhile are held back and passed on once the display is open.
// The toolkit opens X11 (the frameless drag and the eyes' global pointer need it) unless the
// user chose a platform in QT_QPA_PLATFORM; on a Wayland desktop it would otherwise try its
// wayland plugin first and say so. The choice is not passed on to programs started later.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

private:
    bool choseX11_ = false;
};

// The line said when no display can be opened.
inline constexpr const char* NoDisplayMessage =
    "vantorix: needs a graphical display (X11, or Wayland through XWayland); none could be opened";
