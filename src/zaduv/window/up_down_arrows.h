#pragma once
// The small pair of arrows beside a list that moves its selected row up or down.
#include <QWidget>

class QToolButton;

class up_down_arrows : public QWidget {
    Q_OBJECT
public:
    explicit up_down_arrows(QWidget* parent = nullptr);

    QToolButton* up_button() const { return up_; }
    QToolButton* down_button() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
};
