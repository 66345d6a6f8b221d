#pragma once

#include "platform/ui/designdata.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class Form;
class QWidget;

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

// Makes one control of a window from its design, in its container (the window or a control of it).
using ControlFactory = std::function<QWidget*(const ControlDesign& design, QWidget* container, Form& form)>;

// The control kinds that a program adds to the loader: the platform makes surfaces, pictures,
// images, labels, text boxes, timers and the music player itself; other kinds (the program's user
// controls) are looked up here, and a registered kind replaces the platform's own.
class ControlKinds {
public:
    void Register(ControlKind kind, ControlFactory factory);
    // The factory of that kind, or null.
    const ControlFactory* Find(ControlKind kind) const;

private:
    std::vector<std::pair<ControlKind, ControlFactory>> factories_;
};

// Gives the window its design (back colour, picture, caption) and creates every control of the
// design in its container, in design order (later controls lie above earlier ones); a control
// listed before its container is made after it. A control whose container is not in the design,
// or whose kind nobody makes, is left out with a warning.
FormControls LoadForm(Form& form, const WindowDesign& design, const ControlKinds& kinds);
