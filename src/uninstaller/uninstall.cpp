#include "uninstaller/uninstall.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "uninstaller/uninstall_procedure.h"
#include "uninstaller/uninstaller_message.h"

namespace {

QPushButton* new_button(const QString& name, const QString& caption, const QRect& place, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

QPixmap VintrelZADUVSmall() {
    static QPixmap logo;
    if (logo.isNull()) {
        Q_INIT_RESOURCE(logo);
        logo.load(QStringLiteral(":/VintrelZADUVSmall.png"));
    }
    return logo;
}

uninstall::uninstall() {
    setObjectName(QStringLiteral("uninstall"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("zaduv-uninstaller"));
    resize(600, 400);
    setMinimumSize(64, 64);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    Canvas1_ = new QLabel(this);
    Canvas1_->setObjectName(QStringLiteral("Canvas1"));
    Canvas1_->setGeometry(275, 22, 50, 50);
    Canvas1_->setScaledContents(true);
    PushButton1_ = new_button(QStringLiteral("PushButton1"), QStringLiteral("YES"), {314, 221, 80, 44}, this);
    PushButton2_ = new_button(QStringLiteral("PushButton2"), QStringLiteral("QUIT"), {207, 221, 80, 44}, this);
    uninstall_app_ = new QCheckBox(QStringLiteral("Uninstall"), this);
    uninstall_app_->setObjectName(QStringLiteral("uninstall_app"));
    uninstall_app_->setGeometry(210, 127, 200, 20);
    setTabOrder(PushButton1_, PushButton2_);
    setTabOrder(PushButton2_, uninstall_app_);
    connect(PushButton1_, &QPushButton::clicked, this, &uninstall::PushButton1_Action);
    connect(PushButton2_, &QPushButton::clicked, this, &QWidget::close);
    Event_Open();
}

void uninstall::Event_Open() {
    actual_product_name_ = QStringLiteral("Vintrel ZADUV ").trimmed();
    uninstall_app_->setText(QStringLiteral("Uninstall ") + actual_product_name_);
    Canvas1_->setPixmap(VintrelZADUVSmall());
    setWindowTitle(actual_product_name_ + QStringLiteral(" Unistaller") + QStringLiteral(" - 64 Bit"));
}

void uninstall::PushButton1_Action() {
    if (uninstall_app_->isChecked())
        show_message(uninstall_settings(settings_folder_path(actual_product_name_), actual_product_name_));
    close();
}
