#pragma once
// An album written face by face into a chosen output folder through the window, and the folder
// read back: the pictures each PDF draws, by `mutool trace`, and every file by its SHA-256.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <map>

#include "album_window_job.h"
#include "common/jpeg_fixtures.h"
#include "placed_pictures.h"

// Each PDF by name with the pictures it draws, by number.
using face_files = std::map<QString, QList<int>>;

inline const QString question_begins = "The output folder holds ";

class album_face_folder : public album_window_job {
protected:
    void SetUp() override {
        album_window_job::SetUp();
        out = path("out");
        ASSERT_TRUE(QDir().mkpath(out));
    }
    // The output folder emptied, for the next case of a table.
    void empty_out() {
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
    }
    // Picture k (from 1) is 450 + 30k by 225 + 15k pixels at 300 ppi: its width in a PDF tells which
    // it is, and its size in millimetres has two decimals, so it is in proportion.
    QString photo(int k, const QString& name) {
        QDir().mkpath(QFileInfo(path(name)).path());
        write_file(path(name), plain_jpeg({450 + 30 * k, 225 + 15 * k}, 300));
        return path(name);
    }
    // The pictures taken in for album pages of 100 x 50 mm, one page to a face, written face by
    // face into `out`.
    void take_in(const QStringList& photos, const QString& extra_pages = "Add Blank/Default") {
        type(window->alb_wd(), "100");
        type(window->alb_ht(), "50");
        tick(window->check_size(), false);
        tick(window->split_jpeg(), false);
        choose(window->blanks(), extra_pages);
        pick_files(photos);
        tick(window->combine_jpegs(), false);
        lay_out("1", false);
        album_file_dialogs::folder = [this](QWidget*, const QString&, const QString&) { return out; };
        tick_radio(window->output(2));
        QTest::mouseClick(window->output_folder_name(), Qt::LeftButton);
        ASSERT_EQ(window->output_folder_name()->text(), QDir::toNativeSeparators(out));
    }
    void lay_out(const QString& columns, bool duplex) {
        type(window->sh_wd(), "320");
        type(window->sh_ht(), "450");
        type(window->rows(), "1");
        type(window->columns(), columns);
        tick(window->duplex(), duplex);
    }
    void tick_radio(QRadioButton* button) {
        show_tab_of(window->TabPanel1(), button);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(button->isChecked());
    }
    // The row holding the picture `name` removed with "x".
    void drop(const QString& name) {
        const int row = column_texts(window->file_list(), name_column).indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        click_row(row);
        press_x();
        ASSERT_EQ(column_texts(window->file_list(), name_column).indexOf(name), -1);
    }
    // "a" typed alone puts in "All".
    void choose_pages(const QString& pages) {
        QLineEdit* field = window->select_pages();
        show_tab_of(window->TabPanel1(), field);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, pages == "All" ? "a" : pages);
        ASSERT_EQ(field->text(), pages);
    }
    // The job run with the questions and messages of this run only.
    void run() {
        answers.log->questions.clear();
        answers.log->questions_defaulting_no.clear();
        answers.log->messages.clear();
        ASSERT_TRUE(run_job()) << messages().toStdString();
    }
    QStringList earlier_face_questions() const {
        QStringList asked;
        for (const QString& question : answers.log->questions)
            if (question.startsWith(question_begins)) asked << question;
        return asked;
    }
    QStringList pdfs() const { return QDir(out).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    // Every PDF in `out` with the pictures it draws, each file checked by qpdf.
    face_files faces() const {
        face_files by_file;
        for (const QString& file : pdfs()) {
            const QString pdf = out + "/" + file;
            QFile read(pdf);
            if (!read.open(QIODevice::ReadOnly) || !read.read(5).startsWith("%PDF-")) {
                by_file[file];  // a user's file that is no PDF
                continue;
            }
            EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf.toStdString())) << file.toStdString();
            QList<int>& pictures = by_file[file];
            for (const placed_picture& p : placed_pictures(pdf)) pictures << (p.width_px - 450) / 30;
            std::sort(pictures.begin(), pictures.end());
        }
        return by_file;
    }
    // The folder's files by their SHA-256, hidden ones left out: files that compare equal are the
    // same byte for byte.
    std::map<QString, QString> contents(const QString& folder) const {
        std::map<QString, QString> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            QFile file(folder + "/" + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        return files;
    }

    QString out;
};

