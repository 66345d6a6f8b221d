#pragma once

#include <QFont>
#include <QString>

#include <memory>

// A font object held by reference: a control's Font property shares the object it was given.
class Font;
using FontRef = std::shared_ptr<Font>;

class Font {
public:
    QString Name = QStringLiteral("Arial");
    double Size = 9.0;  // points
    int Weight = 400;   // 400 regular, 700 bold
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Charset = 0;    // 0 western, 134 simplified Chinese; kept for the design data, Qt picks glyphs itself

    bool Bold() const { return Weight >= 550; }
    QFont ToQFont() const;

    static FontRef Make(const QString& name, double size, bool bold, int charset = 0);
    static FontRef FromQFont(const QFont& font);
};
