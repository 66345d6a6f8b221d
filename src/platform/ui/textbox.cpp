/*
 * Adapts QLineEdit to a design's conventions: zero for an unlimited length, and a back colour in
 * BGR order kept in the widget's palette.
 */
#include "platform/ui/textbox.h"

#include "platform/ui/color.h"

#include <QPalette>

namespace {

// QLineEdit's own limit when none is set.
constexpr int NoLimit = 32767;

}  // namespace

TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::returnPressed, this, &TextBox::ReturnPressed);
}

// A limit of exactly 32767 also reads back as 0.
int TextBox::MaxLength() const { return maxLength() == NoLimit ? 0 : maxLength(); }

void TextBox::SetMaxLength(int length) { setMaxLength(length > 0 ? length : NoLimit); }

std::uint32_t TextBox::BackColor() const { return BgrFromRgb(palette().color(QPalette::Base).rgb()); }

void TextBox::SetBackColor(std::uint32_t bgr)
{
    // Changing a copy of the current palette keeps its other colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ColorFromBgr(bgr));
    setPalette(colours);
}
