#include "platform/ui/font.h"

QFont Font::ToQFont() const
{
    QFont font(Name);
    font.setPointSizeF(Size);
    font.setBold(Bold());
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(Strikethrough);
    return font;
}

FontRef Font::Make(const QString& name, double size, bool bold, int charset)
{
    auto font = std::make_shared<Font>();
    font->Name = name;
    font->Size = size;
    font->Weight = bold ? 700 : 400;
    font->Charset = charset;
    return font;
}

FontRef Font::FromQFont(const QFont& qfont)
{
    auto font = std::make_shared<Font>();
    font->Name = qfont.family();
    font->Size = qfont.pointSizeF() > 0 ? qfont.pointSizeF() : 9.0;
    font->Weight = qfont.bold() ? 700 : 400;
    font->Italic = qfont.italic();
    font->Underline = qfont.underline();
    font->Strikethrough = qfont.strikeOut();
    return font;
}
