#pragma once

#include <QLabel>
#include <QString>

// A label of a window's design: one line of text that the window shows as it is.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = {}, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
};
