#pragma once
// The uninstaller's only window: a tick to confirm, "YES" to remove the main program's
// settings, "QUIT" to leave them. Closing it ends the program.
#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

class uninstall : public QWidget {
public:
    uninstall();

    const QString& actual_product_name() const { return actual_product_name_; }
    QLabel* Canvas1() const { return Canvas1_; }
    QPushButton* PushButton1() const { return PushButton1_; }
    QPushButton* PushButton2() const { return PushButton2_; }
    QCheckBox* uninstall_app() const { return uninstall_app_; }

    // "YES": removes the settings when the box is ticked, reports, and closes the window.
    void PushButton1_Action();

private:
    void Event_Open();

    QString actual_product_name_;
    QLabel* Canvas1_ = nullptr;
    QPushButton* PushButton1_ = nullptr;
    QPushButton* PushButton2_ = nullptr;
    QCheckBox* uninstall_app_ = nullptr;
};

// The small product mark, loaded on the first call and kept; null while it cannot be loaded.
QPixmap VintrelZADUVSmall();
