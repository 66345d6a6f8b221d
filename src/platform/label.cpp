/*
 * Hands the caption and parent straight to QLabel, with no further set-up.
 */
#include "platform/label.h"

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}
