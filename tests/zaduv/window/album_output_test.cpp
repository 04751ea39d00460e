// What an album job prints, driven through its window as a user does and read back from the files
// with mutool: every chosen picture exactly once in per-face output, the printed-pages memory
// holding only pages of files that were completed, each substrate's file holding its own pages,
// and sheets that cannot be printed refused before anything is written.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCollator>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QImage>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "album_window_fixture.h"
#include "description_editor_typing.h"
#include "shown_dialogs.h"
#include "table_clicks.h"
#include "common/jpeg_fixtures.h"
#include "common/modal_driver.h"
#include "common/qt_print.h"
#include "widgets/job_runner.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/window/list_cells.h"

namespace {

// Picture k (from 1) is 450 + 30k by 225 + 15k pixels at 300 ppi: its width in the file tells which
// it is. Its size in millimetres has two decimals, so the intake finds it in proportion, and it is
// placed below the job's resolution limit, so it goes into the PDF as it is.
int picture_of_width(int pixels) { return (pixels - 450) / 30; }

// The pictures a PDF draws, by `mutool trace`, in drawing order.
QList<int> pictures_in(const QString& pdf) {
    const std::string trace = pdf_test::run("mutool trace " + pdf_test::quoted(pdf.toStdString()) + " 2>/dev/null");
    static const QRegularExpression image(R"re(<fill_image\b[^>]*\bwidth="(\d+)")re");
    QList<int> pictures;
    for (const QRegularExpressionMatch& m : image.globalMatch(QString::fromStdString(trace)))
        pictures << picture_of_width(m.captured(1).toInt());
    return pictures;
}

QList<int> one_to(int n) {
    QList<int> all;
    for (int k = 1; k <= n; ++k) all << k;
    return all;
}

class album_output : public album_window {
protected:
    void SetUp() override {
        album_window::SetUp();
        window->show();
        for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->rows(), window->columns(),
                                 window->desc(), window->dp_textf(), window->dp_textb()})
            field->clear();
        window->duplex()->setChecked(false);
        window->combine_jpegs()->setChecked(true);
    }

    // A click on a check box or a radio button, where its box is drawn.
    static void click(QAbstractButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle::SubElement box =
            qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->style()->subElementRect(box, &option, button).center());
    }
    static void tick(QAbstractButton* button, bool on) {
        if (button->isChecked() != on) click(button);
        ASSERT_EQ(button->isChecked(), on) << button->objectName().toStdString();
    }
    // The field's text selected and typed over with `keys`, leaving `shown`.
    static void type(QLineEdit* field, const QString& keys, const QString& shown) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (keys.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, keys);
        ASSERT_EQ(field->text(), shown) << field->objectName().toStdString();
    }
    static void type(QLineEdit* field, const QString& text) { type(field, text, text); }
    // "a" and "o" typed alone put in "All" and "Others".
    void choose_pages(const QString& selection) {
        const bool word = selection == "All" || selection == "Others";
        type(window->select_pages(), word ? selection.left(1).toLower() : selection, selection);
    }

    // Pictures 1..count in the scratch folder, taken in as the file dialog does, for album pages
    // of 100 x 50 mm; the output goes to the pictures' folder.
    void take_in(int count, const QString& extra_pages = {}) {
        type(window->alb_wd(), "100");
        type(window->alb_ht(), "50");
        tick(window->check_size(), false);
        tick(window->split_jpeg(), false);
        if (!extra_pages.isEmpty()) {
            window->blanks()->setCurrentText(extra_pages);
            ASSERT_EQ(window->blanks()->currentText(), extra_pages);
        }
        window->take_in_images(pictures(count), image_pdf::intake_mode::replace);
        ASSERT_EQ(window->file_list()->rowCount(), count + (extra_pages.isEmpty() ? 0 : 2));
    }
    // Pictures 1..count written into the scratch folder.
    QStringList pictures(int count) const {
        QStringList paths;
        for (int k = 1; k <= count; ++k) paths << picture(k, QString("p%1.jpg").arg(k));
        return paths;
    }
    // Picture k written into the scratch folder under `name`.
    QString picture(int k, const QString& name) const {
        const QString path = folder() + "/" + name;
        write_file(path, plain_jpeg({450 + 30 * k, 225 + 15 * k}, 300));
        return path;
    }
    // The pictures chosen in the "Select IMAGE files" dialog.
    void pick(const QStringList& paths) {
        album_file_dialogs::open_files = [paths](QWidget*, const QString&, const QString&, const QString&) {
            return paths;
        };
        QTest::mouseClick(window->PushButton4(), Qt::LeftButton);
    }
    // The pictures chosen for album pages of 100 x 50 mm, under a description that asks for a
    // variable: a job that got as far as its questions would show its form.
    void take_in_asking_for_a_variable(bool check_sizes, const QStringList& paths) {
        type(window->alb_wd(), "100");
        type(window->alb_ht(), "50");
        tick(window->check_size(), check_sizes);
        tick(window->split_jpeg(), false);
        pick(paths);
        ASSERT_EQ(window->file_list()->rowCount(), paths.size());
        type_in_description_editor(window->PushButton20(), {"{Client}"});
        ASSERT_TRUE(window->desc()->text().contains("{Client}"));
    }
    // The action button pressed: the job is refused with `message` alone, before any question or
    // dialog, and nothing is written or recorded.
    void expect_refused_at_once(const QString& message) {
        answers.log->messages.clear();
        answers.log->questions.clear();
        const shown_dialogs dialogs;
        QTest::mouseClick(window->action_button(), Qt::LeftButton);
        EXPECT_FALSE(runner()->busy());
        EXPECT_EQ(answers.log->questions, QStringList());
        EXPECT_EQ(dialogs.names, QStringList());
        EXPECT_EQ(answers.log->messages, QStringList{message});
        EXPECT_EQ(pdfs(), QStringList());
        EXPECT_TRUE(window->data.pdf_pages_saved.isEmpty());
    }
    void lay_out(const QString& rows, const QString& columns, bool duplex) {
        type(window->sh_wd(), "320");
        type(window->sh_ht(), "450");
        type(window->rows(), rows);
        type(window->columns(), columns);
        tick(window->duplex(), duplex);
    }
    void name_album(const QString& name) {
        tick(window->combine_jpegs(), true);
        when_dialog_shown("get_zaduv_name", [name](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("zaduv_name")->setText(name);
            dialog->findChild<QPushButton*>("PushButton1")->click();
        });
    }
    // The action button pressed; returns once the job's end has been shown.
    void run_job() {
        QSignalSpy idle(runner(), &job_runner::idle);
        QTest::mouseClick(window->action_button(), Qt::LeftButton);
        ASSERT_TRUE(runner()->busy()) << "no job started: " << answers.log->messages.join(" | ").toStdString();
        ASSERT_TRUE(idle.wait(60000));
    }
    job_runner* runner() const { return window->findChild<job_runner*>(); }
    QStringList pdfs() const { return QDir(folder()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString output(const QString& name) const { return folder() + "/" + name; }
    // Every picture drawn by the PDFs in the output folder, by file.
    std::map<QString, QList<int>> printed() const {
        std::map<QString, QList<int>> by_file;
        for (const QString& file : pdfs()) {
            EXPECT_TRUE(pdf_test::qpdf_check_clean(output(file).toStdString())) << file.toStdString();
            by_file[file] = pictures_in(output(file));
        }
        return by_file;
    }
    QList<int> all_printed() const {
        QList<int> all;
        for (const auto& [file, pictures] : printed()) all << pictures;
        std::sort(all.begin(), all.end());
        return all;
    }
    void remove_pdfs() {
        for (const QString& file : pdfs()) QFile::remove(output(file));
    }
    // A combined "Others" job: it prints exactly `expected`.
    void expect_others_job_prints(const QList<int>& expected) {
        remove_pdfs();
        answers.log->messages.clear();
        answers.log->questions.clear();
        answers.log->before_answer = {};
        answers.log->answers.clear();
        choose_pages("Others");
        name_album("Wedding");
        run_job();
        EXPECT_EQ(pictures_in(output("Wedding_Others.pdf")), expected) << answers.log->messages.join(" | ").toStdString();
    }
    // Saved by substrate: pages 1-2 on "Gloss", 3-4 on "Silk" or the substrate named.
    void save_by_substrate(const QString& second = "Silk") {
        window->substrate_list()->setRowCount(2);
        set_cell(window->substrate_list(), 0, 0, "Gloss");
        set_cell(window->substrate_list(), 1, 0, second);
        window->data.paper = {"Gloss", second};
        for (int row = 0; row < 4; ++row) set_cell(window->var_list(), row, 2, row < 2 ? "Gloss" : second);
        tick(window->separate_substrate(), true);
    }
};

// ---- per-face output ----------------------------------------------------------------------------

struct per_face_case {
    const char* name;
    const char* hor_ver;
    int pictures;
    const char* extra_pages;  // the "Add Blank/Default" choice
    const char* rows;
    const char* columns;
    bool duplex;
};

// Faces whose first cell is blank (filler cells, blank pages, the back of a duplex sheet) are
// written: every picture is printed once, and the end message counts the files on disk.
TEST_F(album_output, per_face_output_prints_every_picture_once) {
    const per_face_case cases[] = {
        {"duplex 1 x 2, back of the last sheet begins blank", "Hor", 6, "", "1", "2", true},
        {"duplex 2 x 2, page 10 alone on a back", "Hor", 10, "", "2", "2", true},
        {"vertical duplex 1 x 3, backs begin blank", "Ver", 4, "", "1", "3", true},
        {"one-sided 2 x 2, odd count", "Hor", 5, "", "2", "2", false},
        {"vertical one-sided 3 x 1, odd count", "Ver", 7, "", "3", "1", false},
        {"Blank+Blank duplex 2 x 2", "Hor", 6, "Blank+Blank", "2", "2", true},
        {"vertical Blank+Blank duplex 2 x 3", "Ver", 4, "Blank+Blank", "2", "3", true},
    };
    for (const per_face_case& c : cases) {
        SCOPED_TRACE(c.name);
        remove_pdfs();
        answers.log->messages.clear();
        window->data.pdf_pages_saved.clear();
        window->hor_ver()->setCurrentText(c.hor_ver);
        take_in(c.pictures, c.extra_pages);
        // "Combine Images" off takes duplex off: the sheets are laid out after it.
        tick(window->combine_jpegs(), false);
        lay_out(c.rows, c.columns, c.duplex);
        choose_pages("All");
        run_job();
        EXPECT_EQ(all_printed(), one_to(c.pictures));
        EXPECT_EQ(answers.log->messages, QStringList{QString("%1 PDFs created.").arg(pdfs().size())});
    }
}

// The files in plain byte order and in a file manager's natural order.
QStringList by_bytes(QStringList files) {
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return files;
}

QStringList as_file_managers_sort(QStringList files) {
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(files.begin(), files.end(), natural);
    return files;
}

// A sheet side without a picture goes out with its other side: both are named after the picture
// side and marked front and back. Here the first sheet's front and the last sheet's back are blank.
TEST_F(album_output, a_duplex_side_without_a_picture_is_named_after_its_other_side) {
    take_in(2, "Blank+Blank");
    tick(window->combine_jpegs(), false);
    lay_out("1", "1", true);
    run_job();
    const std::map<QString, QList<int>> expected = {
        {"01 p1_front.pdf", {}}, {"02 p1_back.pdf", {1}}, {"03 p2_front.pdf", {2}}, {"04 p2_back.pdf", {}}};
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(answers.log->messages, QStringList{"4 PDFs created."});
    const QStringList sheet_order = {"01 p1_front.pdf", "02 p1_back.pdf", "03 p2_front.pdf", "04 p2_back.pdf"};
    EXPECT_EQ(by_bytes(pdfs()), sheet_order);
    EXPECT_EQ(as_file_managers_sort(pdfs()), sheet_order);
}

// Per-face files are numbered in the order the faces are printed, front before back, the number
// as wide as the job's face count: listed by name, byte by byte or as a file manager lists them,
// they come in print order whatever the pictures are called. Read back: the pictures each file
// draws, by mutool, in the order the names sort.
TEST_F(album_output, per_face_files_sort_in_print_order) {
    struct Case {
        const char* name;
        QStringList pictures;  // picture k is the k-th, from 1
        bool covers;           // the default front and back pages, pictures 5 and 6, around them
        bool duplex;
        int moved_up;          // the row, from 0, moved one up after the intake; 0: none
        QList<int> print_order;
        QStringList names;     // the files' names in print order; empty: not compared
    };
    const QStringList ceremony = {"01 Ankunft.jpg", "02 Kirche.jpg", "03 Feier.jpg", "04 Tanz.jpg"};
    const QStringList four = {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"};
    QStringList eleven;
    for (int k = 1; k <= 11; ++k) eleven << QString("p%1.jpg").arg(k);
    const Case cases[] = {
        {"default covers, two-sided", ceremony, true, true, 0, {5, 1, 2, 3, 4, 6},
         {"01 def_front.pdf", "02 01 Ankunft.pdf", "03 02 Kirche.pdf", "04 03 Feier.pdf", "05 04 Tanz.pdf",
          "06 def_back.pdf"}},
        {"default covers, one-sided", ceremony, true, false, 0, {5, 1, 2, 3, 4, 6}},
        {"the third row moved up, two-sided", four, false, true, 2, {1, 3, 2, 4},
         {"01 p1.pdf", "02 p3.pdf", "03 p2.pdf", "04 p4.pdf"}},
        {"eleven faces, one-sided", eleven, false, false, 0, one_to(11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remove_pdfs();
        answers.log->messages.clear();
        window->data.pdf_pages_saved.clear();
        QStringList paths;
        for (int k = 1; k <= c.pictures.size(); ++k) paths << picture(k, c.pictures[k - 1]);
        window->set_default_page_file(true, c.covers ? picture(5, "def_front.jpg") : QString());
        window->set_default_page_file(false, c.covers ? picture(6, "def_back.jpg") : QString());
        type(window->alb_wd(), "100");
        type(window->alb_ht(), "50");
        tick(window->check_size(), false);
        tick(window->split_jpeg(), false);
        choose_from_popup(window->TabPanel1(), window->blanks(), c.covers ? "Default+Default" : "Add Blank/Default");
        pick(paths);
        if (c.moved_up > 0) {
            click_table_cell(window->TabPanel1(), window->file_list(), c.moved_up, name_column);
            QTest::mouseClick(window->UpDownArrows1()->up_button(), Qt::LeftButton);
        }
        tick(window->combine_jpegs(), false);
        lay_out("1", "1", c.duplex);
        choose_pages("All");
        run_job();
        ASSERT_EQ(answers.log->messages, QStringList{QString("%1 PDFs created.").arg(c.print_order.size())});
        for (const QStringList& sorted : {by_bytes(pdfs()), as_file_managers_sort(pdfs())}) {
            QList<int> drawn;
            for (const QString& file : sorted) drawn << pictures_in(output(file));
            EXPECT_EQ(drawn, c.print_order) << sorted.join(" | ").toStdString();
        }
        if (!c.names.isEmpty()) EXPECT_EQ(by_bytes(pdfs()), c.names);
    }
    EXPECT_EQ(by_bytes(pdfs()).mid(0, 3), QStringList({"01 p1.pdf", "02 p2.pdf", "03 p3.pdf"}));
    EXPECT_EQ(by_bytes(pdfs()).last(), "11 p11.pdf");
}

// A page chosen twice is printed in each place the selection gives it, and two faces that begin
// with the same picture keep their own pages: each face is a file of its own. A face the whole
// album has takes its name there; one it has not, or has only once, takes the number of the
// whole album's face of its first page and one of its own, so no face replaces another.
TEST_F(album_output, faces_beginning_with_the_same_picture_each_keep_their_pages) {
    struct Case {
        const char* name;
        const char* pages;
        const char* columns;
        std::map<QString, QList<int>> printed;
    };
    const Case cases[] = {
        {"a page chosen twice", "1,2,1", "1", {{"01 p1.pdf", {1}}, {"01-1 p1.pdf", {1}}, {"02 p2.pdf", {2}}}},
        {"two faces begun by one page", "1,2,1,3", "2", {{"01 p1.pdf", {1, 2}}, {"01-1 p1.pdf", {1, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remove_pdfs();
        answers.log->messages.clear();
        window->data.pdf_pages_saved.clear();
        take_in(3);
        tick(window->combine_jpegs(), false);
        lay_out("1", c.columns, false);
        choose_pages(c.pages);
        run_job();
        EXPECT_EQ(printed(), c.printed);
        EXPECT_EQ(answers.log->messages, QStringList{QString("%1 PDFs created.").arg(c.printed.size())});
    }
}

// A name no file may take would stop the job halfway. It is known from the names of the pictures
// and substrates alone: the job is refused before the variables form of its description or any
// question, and writes nothing.
TEST_F(album_output, jobs_refused_for_their_file_names_ask_nothing) {
    struct Case {
        const char* name;
        int renamed = 0;          // the picture, from 1, taken in under another name; 0: none
        QString renamed_picture;
        const char* pages;
        bool per_face;
        QString substrate;  // of pages 3 and 4, the job saved by substrate; empty: not so saved
        QString refusal;
    };
    const Case cases[] = {
        // A job saved face by face is named after its first picture.
        {"an album named after a picture with a colon", 1, "Smith:wedding.jpg", "All", true, "",
         "The album name \"Smith:wedding\" may not contain \"/\", \"\\\", \":\" or control characters."},
        {"a face named after a picture with a colon", 3, "p3:x.jpg", "All", true, "",
         "The file name \"p3:x.pdf\" may not contain \"/\", \"\\\", \":\" or control characters."},
        {"a substrate with a slash", 0, "", "All", false, "Matt 300g/m2",
         "The substrate \"Matt 300g/m2\" may not contain \"/\", \"\\\", \":\" or control characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths = pictures(4);
        if (c.renamed > 0) {
            const QString written = std::exchange(paths[c.renamed - 1], folder() + "/" + c.renamed_picture);
            ASSERT_TRUE(QFile::rename(written, paths[c.renamed - 1]));
        }
        take_in_asking_for_a_variable(false, paths);
        tick(window->combine_jpegs(), !c.per_face);
        lay_out("1", "2", false);
        choose_pages(c.pages);
        if (!c.substrate.isEmpty()) save_by_substrate(c.substrate);
        expect_refused_at_once(c.refusal);
        if (c.renamed > 0) QFile::remove(paths[c.renamed - 1]);
    }
}

// The split pages would replace the folder holding the album's own pictures: the job is refused
// before anything is asked.
TEST_F(album_output, split_pages_that_would_replace_the_pictures_are_refused_before_anything_is_asked) {
    const QString split = folder() + "/Split_Jpegs";
    ASSERT_TRUE(QDir(folder()).mkdir("Split_Jpegs"));
    QStringList paths = pictures(2);
    for (QString& path : paths) {
        const QString moved = split + "/" + QFileInfo(path).fileName();
        ASSERT_TRUE(QFile::rename(path, moved));
        path = moved;
    }
    take_in_asking_for_a_variable(false, paths);
    album_file_dialogs::folder = [this](QWidget*, const QString&, const QString&) { return folder(); };
    click(window->output(2));
    QTest::mouseClick(window->output_folder_name(), Qt::LeftButton);
    ASSERT_EQ(window->output_folder_name()->text(), QDir::toNativeSeparators(folder()));
    tick(window->save_split(), true);
    expect_refused_at_once(QDir::toNativeSeparators(split) + " cannot be replaced by the split pages: it holds " +
                           QDir::toNativeSeparators(paths.first()) + ", a picture of this album.");
    EXPECT_EQ(QDir(split).entryList(QDir::Files), QStringList({"p1.jpg", "p2.jpg"}));
}

// ---- the printed-pages memory -------------------------------------------------------------------

TEST_F(album_output, no_to_a_later_groups_question_records_nothing) {
    take_in(4);
    name_album("Wedding");
    choose_pages("3");
    run_job();
    ASSERT_EQ(pictures_in(output("Wedding_3.pdf")), QList<int>{3});
    save_by_substrate();
    answers.log->answers = {false};
    answers.log->messages.clear();
    name_album("Wedding");
    run_job();
    EXPECT_EQ(answers.log->questions, QStringList{"3 already printed. Continue with the Job ?"});
    EXPECT_EQ(answers.log->messages, QStringList{"Job Aborted by user."});
    EXPECT_EQ(window->data.pdf_pages_saved, QStringList{"3"});
    tick(window->separate_substrate(), false);
    expect_others_job_prints({1, 2, 4});
}

TEST_F(album_output, no_to_replacing_the_split_pages_records_nothing) {
    take_in(4);
    ASSERT_TRUE(QDir(folder()).mkdir("Split_Jpegs"));
    tick(window->save_split(), true);
    answers.log->answers = {false};
    name_album("Wedding");
    run_job();
    ASSERT_EQ(answers.log->questions.size(), 1);
    EXPECT_TRUE(answers.log->questions.front().contains("Split_Jpegs")) << answers.log->questions.front().toStdString();
    EXPECT_TRUE(window->data.pdf_pages_saved.isEmpty());
    tick(window->save_split(), false);
    expect_others_job_prints({1, 2, 3, 4});
}

TEST_F(album_output, a_cancelled_job_records_nothing) {
    take_in(4);
    name_album("Wedding");
    choose_pages("1");
    run_job();
    answers.log->before_answer = [this] { QTest::mouseClick(window->PushButton23(), Qt::LeftButton); };
    choose_pages("1,2,3,4");
    answers.log->messages.clear();
    answers.log->questions.clear();
    name_album("Wedding");
    run_job();
    EXPECT_EQ(answers.log->questions, QStringList{"1 already printed. Continue with the Job ?"});
    EXPECT_EQ(answers.log->messages, QStringList{"Process aborted."});
    EXPECT_EQ(window->data.pdf_pages_saved, QStringList{"1"});
    expect_others_job_prints({2, 3, 4});
}

TEST_F(album_output, a_job_whose_output_folder_is_gone_records_nothing) {
    take_in(4);
    const QString gone = folder() + "/gone";
    ASSERT_TRUE(QDir(folder()).mkdir("gone"));
    album_file_dialogs::folder = [&](QWidget*, const QString&, const QString&) { return gone; };
    click(window->output(2));
    QTest::mouseClick(window->output_folder_name(), Qt::LeftButton);
    ASSERT_EQ(window->output_folder_name()->text(), QDir::toNativeSeparators(gone));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    name_album("Wedding");
    run_job();
    EXPECT_EQ(window->data.handover.job_status, "ERROR");
    EXPECT_TRUE(window->data.pdf_pages_saved.isEmpty());
    click(window->output(0));
    expect_others_job_prints({1, 2, 3, 4});
}

// ---- saved by substrate without an album size ---------------------------------------------------

TEST_F(album_output, each_substrate_file_holds_its_own_pages_without_an_album_size) {
    take_in(4);
    type(window->alb_wd(), "");
    type(window->alb_ht(), "");
    save_by_substrate();
    name_album("Wedding");
    run_job();
    // Each sheet takes its picture's size: 108 + 7.2k points wide for picture k.
    const auto pictures_by_sheet = [this](const QString& file) {
        QList<int> pictures;
        for (double width : pdf_test::page_widths(output(file).toStdString())) pictures << qRound((width - 108) / 7.2);
        return pictures;
    };
    EXPECT_EQ(pictures_by_sheet("Wedding_Gloss.pdf"), QList<int>({1, 2}));
    EXPECT_EQ(pictures_by_sheet("Wedding_Silk.pdf"), QList<int>({3, 4}));
    // The end message speaks of both files, as it does with an album size.
    EXPECT_EQ(answers.log->messages, QStringList{"2 PDFs created for Wedding."});
}

// ---- a page selection saved by substrate --------------------------------------------------------

// The pages of a PDF as qpdf counts them.
int qpdf_pages(const QString& pdf) {
    return QString::fromStdString(pdf_test::run("qpdf --show-npages " + pdf_test::quoted(pdf.toStdString()))).trimmed().toInt();
}

// A 16-page album, pages 7 and 8 on "Matt 300g" and the rest on "Glossy 250g", printed whole and
// then its covers again with "1,15": each group prints the selected pages it holds, the Matt group
// none and so no file, and the question names the two covers alone.
TEST_F(album_output, a_page_selection_holds_when_saved_by_substrate) {
    add_name(window->substrate_list(), window->PushButton11(), "Glossy 250g");
    add_name(window->substrate_list(), window->PushButton11(), "Matt 300g");
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    take_in(16);
    tick(window->all_pages(), false);
    choose_from_popup(window->TabPanel1(), window->substrate_picker(), "Matt 300g");
    for (const int row : {6, 7}) click_table_cell(window->TabPanel1(), window->var_list(), row, substrate_column);
    QStringList substrates(16, "Glossy 250g");
    substrates[6] = substrates[7] = "Matt 300g";
    ASSERT_EQ(column_texts(window->var_list(), substrate_column), substrates);
    tick(window->separate_substrate(), true);
    const QString glossy = output("Wedding_Glossy 250g.pdf"), matt = output("Wedding_Matt 300g.pdf");
    name_album("Wedding");
    run_job();
    ASSERT_EQ(pictures_in(matt), QList<int>({7, 8}));
    ASSERT_EQ(qpdf_pages(glossy), 14);
    // Pictures beyond the resolution limit are resampled, so the first job's sheets tell them apart.
    const QList<int> whole = pictures_in(glossy);
    ASSERT_EQ(whole.size(), 14);

    remove_pdfs();
    answers.log->questions.clear();
    answers.log->messages.clear();
    choose_pages("1,15");
    name_album("Wedding");
    run_job();
    EXPECT_EQ(answers.log->questions, QStringList{"1,15 already printed. Continue with the Job ?"});
    EXPECT_EQ(pdfs(), QStringList{"Wedding_Glossy 250g.pdf"});
    EXPECT_TRUE(pdf_test::qpdf_check_clean(glossy.toStdString()));
    EXPECT_EQ(qpdf_pages(glossy), 2);
    EXPECT_EQ(pictures_in(glossy), QList<int>({whole[0], whole[12]}));  // album pages 1 and 15
    EXPECT_EQ(window->select_pages()->text(), "1,15");
    EXPECT_EQ(answers.log->messages, QStringList{"1 PDF created for Wedding."});
}

// ---- jobs that cannot be printed, refused before anything is asked ------------------------------

struct refused_case {
    const char* name;
    const char* alb_wd;
    const char* alb_ht;
    const char* sh_wd;
    const char* sh_ht;
    const char* message;
};

// Pictures taken in with "Check Sizes" print at 122 ppi on album pages of 100 x 50 mm, below the
// minimum of 150, so every row carries a warning; the album is named in its dialog and its
// description asks for a variable: a start that got as far as its questions would show them.
TEST_F(album_output, sheets_that_cannot_be_printed_are_refused_before_anything_is_asked) {
    const refused_case cases[] = {
        {"sheet beyond 200 in", "100", "50", "99999", "99999",
         "The sheet width 99999.00 mm is larger than a PDF page can be (200 in, 5080 mm)."},
        {"sheet height just beyond 5080 mm", "100", "50", "320", "5080.5",
         "The sheet height 5080.50 mm is larger than a PDF page can be (200 in, 5080 mm)."},
        {"album page of 0", "0", "0", "320", "450",
         "The album page width 0.00 mm cannot be placed on a sheet: it must be larger than 0."},
        // The description's margin is part of the page's cell.
        {"album page wider than the sheet", "1500", "1000", "320", "450",
         "The album page with its margins, 1500.00 x 1006.00 mm, does not fit on the sheet, 320.00 x 450.00 mm."},
    };
    take_in_asking_for_a_variable(true, pictures(3));
    ASSERT_TRUE(window->file_list()->item(0, 1)->font().bold()) << "a row with a warning";
    tick(window->combine_jpegs(), true);
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        type(window->alb_wd(), c.alb_wd);
        type(window->alb_ht(), c.alb_ht);
        type(window->sh_wd(), c.sh_wd);
        type(window->sh_ht(), c.sh_ht);
        type(window->rows(), "1");
        type(window->columns(), "1");
        expect_refused_at_once(c.message);
    }
}

// Without an album size each picture's page is its sheet: a picture of 240 x 120 pixels at 1 ppi
// asks for a sheet 6096 mm wide.
TEST_F(album_output, a_picture_larger_than_a_pdf_page_is_refused_without_an_album_size) {
    tick(window->split_jpeg(), false);
    const QString small = folder() + "/p1.jpg";
    const QString large = folder() + "/large.jpg";
    write_file(small, plain_jpeg({480, 240}, 300));
    write_file(large, exif_resolution_jpeg({240, 120}, 1));
    window->take_in_images({small, large}, image_pdf::intake_mode::replace);
    ASSERT_TRUE(window->alb_wd()->text().isEmpty());
    tick(window->combine_jpegs(), true);
    expect_refused_at_once("The sheet width 6096.00 mm is larger than a PDF page can be (200 in, 5080 mm).");
}

// ---- a print shop's album -----------------------------------------------------------------------

// Every picture a PDF draws, as `mutool trace` reports it: its pixel size and where it is placed.
struct drawn_picture {
    int width_px = 0, height_px = 0;
    double a = 0, b = 0, c = 0, d = 0;  // the placement's matrix without its offset
};

std::vector<drawn_picture> drawn_pictures(const QString& pdf) {
    const std::string trace = pdf_test::run("mutool trace " + pdf_test::quoted(pdf.toStdString()) + " 2>/dev/null");
    static const QRegularExpression image(
        R"re(<fill_image\b[^>]*\btransform="(\S+) (\S+) (\S+) (\S+) \S+ \S+"[^>]*\bwidth="(\d+)" height="(\d+)")re");
    std::vector<drawn_picture> pictures;
    for (const QRegularExpressionMatch& m : image.globalMatch(QString::fromStdString(trace)))
        pictures.push_back({m.captured(5).toInt(), m.captured(6).toInt(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                            m.captured(3).toDouble(), m.captured(4).toDouble()});
    return pictures;
}

// Placed neither turned nor mirrored, and in the proportion of its pixels.
::testing::AssertionResult placed_upright_in_proportion(const drawn_picture& p) {
    const bool straight = std::abs(p.b) < 0.01 && std::abs(p.c) < 0.01 && p.a > 0 && p.d > 0;
    const double placed = p.a / p.d, pixels = double(p.width_px) / p.height_px;
    if (straight && std::abs(placed - pixels) < 0.02 * pixels) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p.width_px << " x " << p.height_px << " px placed by [" << p.a << " " << p.b
                                         << " " << p.c << " " << p.d << "]";
}

// The pixels of every picture in a PDF show the fixture's upright marks: red top left, blue top
// right, white below.
::testing::AssertionResult every_picture_shows_its_top_left_mark(const QString& pdf, const QString& scratch) {
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    pdf_test::run("pdfimages -png " + pdf_test::quoted(pdf.toStdString()) + " " +
                  pdf_test::quoted((scratch + "/image").toStdString()));
    for (const QFileInfo& file : QDir(scratch).entryInfoList({"*.png"}, QDir::Files, QDir::Name)) {
        const QImage picture(file.filePath());
        const QColor top_left = picture.pixelColor(picture.width() / 4, picture.height() / 4);
        const QColor top_right = picture.pixelColor(picture.width() * 3 / 4, picture.height() / 4);
        const QColor below = picture.pixelColor(picture.width() / 2, picture.height() * 3 / 4);
        const bool upright = top_left.red() > 180 && top_left.blue() < 90 && top_right.blue() > 180 &&
                             top_right.red() < 90 && below.red() > 200 && below.blue() > 200;
        if (!upright) return ::testing::AssertionFailure() << file.fileName().toStdString() << " of " << pdf.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Photos as a print shop gets them, some held turned by the camera, with a blank front and back
// page, laid two to a face on duplex sheets and written face by face: the pages chosen print once
// each, upright and in proportion, and a later "Others" job prints exactly the rest.
TEST_F(album_output, a_mixed_album_prints_each_chosen_picture_once_upright_and_the_rest_later) {
    type(window->alb_wd(), "100");
    type(window->alb_ht(), "50");
    tick(window->check_size(), false);
    tick(window->split_jpeg(), false);
    window->blanks()->setCurrentText("Blank+Blank");
    const int orientation_of[] = {1, 6, 1, 8, 3, 1, 6, 5};
    QStringList paths;
    for (int k = 1; k <= 8; ++k) {
        paths << folder() + QString("/p%1.jpg").arg(k);
        write_file(paths.back(), oriented_jpeg({450 + 30 * k, 225 + 15 * k}, orientation_of[k - 1], 300));
    }
    window->take_in_images(paths, image_pdf::intake_mode::replace);
    ASSERT_EQ(window->file_list()->rowCount(), 10) << "the blank front page, eight photos, the blank back page";
    tick(window->combine_jpegs(), false);
    lay_out("1", "2", true);
    choose_pages("1-6");  // the blank front page and the first five photos
    run_job();
    EXPECT_EQ(all_printed(), one_to(5)) << answers.log->messages.join(" | ").toStdString();
    for (const QString& file : pdfs()) {
        for (const drawn_picture& p : drawn_pictures(output(file)))
            EXPECT_TRUE(placed_upright_in_proportion(p)) << file.toStdString();
        EXPECT_TRUE(every_picture_shows_its_top_left_mark(output(file), folder() + "/extracted"));
    }
    // The rest, in one file; the back of a duplex sheet is drawn right to left.
    remove_pdfs();
    answers.log->messages.clear();
    choose_pages("Others");
    name_album("Wedding");
    run_job();
    QList<int> rest = pictures_in(output("Wedding_Others.pdf"));
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, QList<int>({6, 7, 8})) << answers.log->messages.join(" | ").toStdString();
    for (const drawn_picture& p : drawn_pictures(output("Wedding_Others.pdf")))
        EXPECT_TRUE(placed_upright_in_proportion(p));
    EXPECT_TRUE(every_picture_shows_its_top_left_mark(output("Wedding_Others.pdf"), folder() + "/extracted"));
}

}  // namespace
