/*
 * Stacks two arrow buttons without gaps; owners reach them through the accessors to connect
 * clicks.
 */
#include "zaduv/window/up_down_arrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* arrow_button(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // A click leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Size hints are ignored, so the two buttons split whatever space the widget gets.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

}  // namespace

up_down_arrows::up_down_arrows(QWidget* parent)
    : QWidget(parent), up_(arrow_button(Qt::UpArrow, this)), down_(arrow_button(Qt::DownArrow, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(up_);
    column->addWidget(down_);
}
