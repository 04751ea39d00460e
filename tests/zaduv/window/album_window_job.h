#pragma once
// An album job driven through its window as the user drives it: the pictures picked in the file
// dialog, rows and buttons clicked with the mouse, the album named in its dialog, the action
// button pressed; the sheets read back by pdftoppm renders.
#include <Magick++.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <cstdlib>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "album_window_fixture.h"
#include "common/jpeg_fixtures.h"
#include "common/modal_driver.h"
#include "pdf/magick_start.h"
#include "shown_dialogs.h"
#include "table_clicks.h"
#include "widgets/job_runner.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/window/list_cells.h"

class album_window_job : public album_window {
protected:
    // No sheet size, rows, columns or texts: every album page is a sheet of its own.
    void SetUp() override {
        album_window::SetUp();
        clear_layout();
    }
    void clear_layout() {
        for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->alb_wd(), window->alb_ht(), window->rows(),
                                 window->columns(), window->desc(), window->dp_textf(), window->dp_textb()})
            field->clear();
        window->duplex()->setChecked(false);
        window->show();
    }
    // The window closed and opened again in `unit`, which the user changes only while no module
    // window is open.
    void reopen_in(const QString& unit) {
        close_and_flush(window);
        Module1::pref_unit = unit;
        open_window();
        clear_layout();
    }
    QString path(const QString& name) const { return folder() + "/" + name; }
    // A solid picture of w x h pixels at ppi, one colour a picture so a sheet tells which it holds.
    QString solid_picture(const QString& name, const char* colour, int w = 120, int h = 60, int ppi = 30) {
        ensure_magick();
        Magick::Image image{Magick::Geometry{unsigned(w), unsigned(h)}, Magick::Color{colour}};
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.density(Magick::Geometry(unsigned(ppi), unsigned(ppi)));
        write_file(path(name), QByteArray::fromStdString(encoded_image(image, "JPEG")));
        return path(name);
    }
    // The pictures chosen in the "Select IMAGE files" dialog.
    void pick_files(const QStringList& files) {
        album_file_dialogs::open_files = [files](QWidget*, const QString&, const QString&, const QString&) {
            return files;
        };
        show_tab_of(window->TabPanel1(), window->PushButton4());
        QTest::mouseClick(window->PushButton4(), Qt::LeftButton);
    }
    void click_row(int row, int column = 0) { click_table_cell(window->TabPanel1(), window->file_list(), row, column); }
    void press_x() { QTest::mouseClick(window->PushButton1(), Qt::LeftButton); }
    // A field's text selected and typed over, or deleted for an empty text, then Return or Tab.
    void type(QLineEdit* field, const QString& text, Qt::Key end = Qt::Key_Return) {
        show_tab_of(window->TabPanel1(), field);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, end);
        ASSERT_EQ(field->text(), text) << field->objectName().toStdString();
    }
    // A check box set with the space bar.
    void tick(QCheckBox* box, bool on) {
        show_tab_of(window->TabPanel1(), box);
        box->setFocus();
        if (box->isChecked() != on) QTest::keyClick(box, Qt::Key_Space);
        ASSERT_EQ(box->isChecked(), on) << box->objectName().toStdString();
    }
    // An entry of a pop-up chosen from its open list with the arrow keys and Return, so that only
    // that entry is taken (passing "Custom" of a colour pop-up would ask for its colour).
    void choose(QComboBox* popup, const QString& entry) { choose_from_popup(window->TabPanel1(), popup, entry); }
    // A value typed into a cell of a row in edit mode, then Return.
    void type_row_cell(int row, int column, const QString& text) {
        if (!window->edit_mode()) QTest::mouseClick(window->edit_button(), Qt::LeftButton);
        click_row(row, column);
        auto* editor = window->file_list()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The list takes the editor's text once the key has been handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell_text(window->file_list(), row, column) == text; }));
    }
    void choose_direction(const QString& direction) { choose(window->hor_ver(), direction); }
    void type_row_width(int row, const QString& width) { type_row_cell(row, width_column, width); }
    void name_album(const QString& name) {
        window->combine_jpegs()->setChecked(true);
        when_dialog_shown("get_zaduv_name", [name](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("zaduv_name")->setText(name);
            QTest::mouseClick(dialog->findChild<QPushButton*>("PushButton1"), Qt::LeftButton);
        });
    }
    // The action button pressed; true once the job's end has been shown.
    bool run_job() {
        auto* runner = window->findChild<job_runner*>();
        QSignalSpy idle(runner, &job_runner::idle);
        show_tab_of(window->TabPanel1(), window->action_button());
        QTest::mouseClick(window->action_button(), Qt::LeftButton);
        if (!runner->busy()) return false;
        return idle.wait(60000);
    }
    QString messages() const { return answers.log->messages.join(" | "); }
    // The action button pressed: the job is refused with `message` alone, before any question or
    // dialog.
    void expect_refused_before_anything_is_asked(const QString& message) {
        answers.log->messages.clear();
        answers.log->questions.clear();
        const shown_dialogs dialogs;
        EXPECT_FALSE(run_job());
        EXPECT_EQ(dialogs.names, QStringList());
        EXPECT_EQ(answers.log->questions, QStringList());
        EXPECT_EQ(answers.log->messages, QStringList{message});
        EXPECT_TRUE(window->action_button()->isEnabled());
    }
};

// The colour name of a rendered pixel: "red", "lime", "blue", "yellow", "magenta", "cyan",
// "white", "grey" (a middle grey such as CMYK "0 0 0 .5"), or "?" for anything else.
inline QString colour_name(pdf_test::rgb p) {
    const auto on = [](int v) { return v > 180; };
    const auto off = [](int v) { return v < 80; };
    if (on(p.r) && off(p.g) && off(p.b)) return "red";
    if (off(p.r) && on(p.g) && off(p.b)) return "lime";
    if (off(p.r) && off(p.g) && on(p.b)) return "blue";
    if (on(p.r) && on(p.g) && off(p.b)) return "yellow";
    if (on(p.r) && off(p.g) && on(p.b)) return "magenta";
    if (off(p.r) && on(p.g) && on(p.b)) return "cyan";
    if (p.r > 240 && p.g > 240 && p.b > 240) return "white";
    const bool neutral = std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 20;
    if (neutral && p.r > 100 && p.r < 190) return "grey";
    return "?";
}

// The colour name at the middle of every page of a PDF, as pdftoppm renders it.
inline QStringList page_colours(const QString& pdf) {
    QStringList colours;
    const std::vector<std::pair<double, double>> sizes = pdf_test::page_sizes(pdf.toStdString());
    for (int page = 1; page <= int(sizes.size()); ++page) {
        const pdf_test::image sheet = pdf_test::render_page(pdf.toStdString(), page, 36);
        colours << colour_name(sheet.at(sheet.width / 2, sheet.height / 2));
    }
    return colours;
}
