#pragma once
// The description editor driven as the user does: opened by a click, its parts typed, "OK".
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "common/modal_driver.h"
#include "texts/get_zaduv_desc.h"

// Clicks `opener` ("Edit" or a default-page text's label) and types `parts` into the editor's
// parts from the first on, each replacing what the part held, then presses "OK".
inline void type_in_description_editor(QWidget* opener, const QStringList& parts) {
    when_dialog_shown("get_zaduv_desc", [parts](QDialog* dialog) {
        auto* editor = static_cast<get_zaduv_desc*>(dialog);
        for (int part = 1; part <= parts.size(); ++part) {
            editor->TextArea(part)->clear();
            QTest::keyClicks(editor->TextArea(part), parts[part - 1]);
        }
        QTest::mouseClick(editor->findChild<QPushButton*>("PushButton1"), Qt::LeftButton);
    });
    QTest::mouseClick(opener, Qt::LeftButton);
}
