#pragma once
// A fresh album window whose stored files live in a scratch folder, its questions and messages
// answered and recorded, and its dialogs' answers given by the test.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/close_window.h"
#include "common/modal_driver.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "table_clicks.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"

class album_window : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::fonts = {"Sans"};
        Module1::default_font = "Sans";
        Module1::zaduv_formats_folder = QFileInfo(folder() + "/zaduv_format.txt");
        Module1::opa_pref_folder = QFileInfo(folder() + "/opa_pref.txt");
        Module1::default_file_front = Module1::default_file_back = QFileInfo();
        Module1::files.clear();
        open_window();
    }
    // The window opened from the launcher, in the user's unit as it stands.
    void open_window() {
        Module1::openwindows = {"image_pdf"};
        window = image_pdf::instance();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    void TearDown() override {
        EXPECT_EQ(withdraw_waiting_modal_drivers(), 0) << "a dialog the test meant to answer never came";
        close_and_flush(window);
        album_file_dialogs::folder = saved_folder_dialog;
        album_file_dialogs::open_files = saved_open_dialog;
        album_file_dialogs::open_file = saved_open_file_dialog;
    }
    QString folder() const { return QString::fromStdString(scratch.path.string()); }
    // A name added to a list of the DEFAULTS tab with its "+" button and typed in place.
    void add_name(QTableWidget* list, QPushButton* plus, const QString& name) {
        show_tab_of(window->TabPanel1(), list);
        const int row = list->rowCount();
        QTest::mouseClick(plus, Qt::LeftButton);
        const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, 0)));
        ASSERT_FALSE(editor.isNull());
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
        ASSERT_EQ(cell_text(list, row, 0), name);
    }

    pdf_test::scratch_folder scratch;
    scoped_answerer answers;
    const decltype(album_file_dialogs::folder) saved_folder_dialog = album_file_dialogs::folder;
    const decltype(album_file_dialogs::open_files) saved_open_dialog = album_file_dialogs::open_files;
    const decltype(album_file_dialogs::open_file) saved_open_file_dialog = album_file_dialogs::open_file;
    QPointer<image_pdf> window;
};
