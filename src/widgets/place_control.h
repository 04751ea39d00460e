#pragma once
// Windows laid out at fixed positions: each control is made on its parent under its name, at
// its place.
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

// `args` are what the control's constructor takes before its parent (a caption, a text).
template <class Control, class... Args>
Control* place(QWidget* parent, const QString& name, const QRect& geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}
