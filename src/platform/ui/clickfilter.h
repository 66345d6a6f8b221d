#pragma once

#include <functional>

class QWidget;

// Gives a control without a click of its own (a label) one: onClick runs when the left button is
// released over the control. The notice lives as long as the control.
void ConnectClick(QWidget& control, std::function<void()> onClick);
