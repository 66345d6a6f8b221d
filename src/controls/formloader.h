#pragma once

#include "platform/designdata.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class Form;

// The controls of one window, made from its design data when the window loads, found by name
// and array index.
class FormControls {
public:
    QObject* Find(const QString& name, int index = -1) const;

    // The control of that name and kind; null when the design has no such control.
    template <typename T>
    T* Get(const QString& name, int index = -1) const
    {
        return qobject_cast<T*>(Find(name, index));
    }

    void Add(const QString& name, int index, QObject* control);

private:
    static QString Key(const QString& name, int index);
    QHash<QString, QPointer<QObject>> controls_;
};

// Gives the window its design (back colour, picture, caption) and creates every control of the
// design in its container, in design order (later controls lie above earlier ones). A control
// whose container is not in the design is left out with a warning.
FormControls LoadForm(Form& form, const WindowDesign& design);
