/*
 * Hands caption and parent to QLabel, which keeps the text.
 */
#include "platform/ui/label.h"

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}
