#pragma once

#include <QLineEdit>
#include <QString>

#include <cstdint>

// A text box of a window's design: one line that the player types, with an optional length limit
// and a back colour. ReturnPressed comes when the player presses Enter in it.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& text = {}, QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }

    // The most characters the box takes; 0 is no limit.
    int MaxLength() const;
    void SetMaxLength(int length);

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment value) { setAlignment(value); }

    // The colour (0x00BBGGRR) under the text.
    std::uint32_t BackColor() const;
    void SetBackColor(std::uint32_t bgr);

signals:
    void ReturnPressed();
};
