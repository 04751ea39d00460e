// Choices made in the album window that reach the job as the user meant them: a page range
// typed with ":", the folder the dialogs remember, the output folder of a new list, the size
// reset of a picture with two resolutions and the reason a file cannot be written.
#include "album_window_job.h"

#include <QDir>
#include <QFile>

#include "shown_dialogs.h"
#include "zaduv/window/list_cells.h"

namespace {

const QStringList colours = {"red", "lime", "blue", "yellow", "magenta", "cyan"};

class album_window_choices : public album_window_job {
protected:
    void SetUp() override {
        album_window_job::SetUp();
        window->check_size()->setChecked(false);
    }
    QStringList six_pictures() {
        QStringList files;
        for (const QString& colour : colours) files << solid_picture(colour + ".jpg", colour.toLatin1().constData());
        return files;
    }
    void type_selection(const QString& typed) {
        window->select_pages()->clear();
        QTest::keyClicks(window->select_pages(), typed);
    }
    // Keys typed into "Select Pages" as a user types them, over the whole text selected; what
    // the field then shows.
    QString typed_over_selection(const QString& keys) {
        QLineEdit* field = window->select_pages();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, keys);
        return field->text();
    }
    // Six pictures of one colour each, taken in as album pages of their own size: pages are laid
    // out by the selection, not one to a sheet.
    void take_in_six_pages() {
        window->alb_wd()->setText("101.60");
        window->alb_ht()->setText("50.80");
        pick_files(six_pictures());
    }
    QStringList pdfs_in(const QString& folder) const { return QDir(folder).entryList({"*.pdf"}, QDir::Files); }
};

// The file is named as the selection reads ("," as "_", ":" as " to ") and ":" joins a range
// as "-" does.
TEST_F(album_window_choices, a_range_typed_with_a_colon_prints_its_pages) {
    struct Case { const char* typed; const char* file; QStringList printed; };
    const Case cases[] = {
        {"3:5", "Wedding_3 to 5.pdf", {"blue", "yellow", "magenta"}},
        {"1,4:6", "Wedding_1_4 to 6.pdf", {"red", "yellow", "magenta", "cyan"}},
    };
    take_in_six_pages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window->PushButton9()->click();   // "Clear Saved"
        type_selection(c.typed);
        answers.log->messages.clear();
        name_album("Wedding");
        ASSERT_TRUE(run_job()) << messages().toStdString();
        EXPECT_EQ(messages(), QString("PDF %1 created with %2 of 6 pages.").arg(c.file).arg(c.printed.size()));
        EXPECT_EQ(page_colours(path(c.file)), c.printed);
    }
}

// "Select IMAGE folder" opens next time in the folder chosen, not in the folder above it.
TEST_F(album_window_choices, the_folder_dialog_opens_again_in_the_chosen_folder) {
    const QString chosen = path("wedding");
    QDir().mkpath(chosen);
    QStringList starts;
    album_file_dialogs::folder = [&](QWidget*, const QString&, const QString& start) {
        starts << start;
        return chosen;
    };
    QTest::mouseClick(window->PushButton19(), Qt::LeftButton);
    QTest::mouseClick(window->PushButton19(), Qt::LeftButton);
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(QDir(starts[1]).absolutePath(), QDir(chosen).absolutePath());
}

// A folder without pictures starts a list of its own: blank pages added to it have no folder to
// go to, and the start says so, before it asks anything, instead of writing into the previous
// album's folder.
TEST_F(album_window_choices, a_folder_without_pictures_leaves_no_output_folder_behind) {
    const QString album = path("album");
    const QString empty = path("empty");
    QDir().mkpath(album);
    QDir().mkpath(empty);
    const QString picture = album + "/red.jpg";
    QFile::copy(solid_picture("red.jpg", "red"), picture);
    window->alb_wd()->setText("100");
    window->alb_ht()->setText("50");
    QString next = album;
    album_file_dialogs::folder = [&next](QWidget*, const QString&, const QString&) { return next; };
    QTest::mouseClick(window->PushButton19(), Qt::LeftButton);
    ASSERT_EQ(Module1::files.size(), 1);
    next = empty;
    QTest::mouseClick(window->PushButton19(), Qt::LeftButton);
    ASSERT_EQ(window->file_list()->rowCount(), 0);
    QTest::mouseClick(window->PushButton17(), Qt::LeftButton);   // "+Blank"
    ASSERT_EQ(window->file_list()->rowCount(), 1);
    answers.log->messages.clear();
    window->combine_jpegs()->setChecked(true);
    const shown_dialogs dialogs;
    ASSERT_FALSE(run_job());
    EXPECT_EQ(messages(), "No folder to write the PDF into. Please select a Destination Folder.");
    EXPECT_EQ(dialogs.names, QStringList());
    EXPECT_EQ(pdfs_in(album), QStringList());
    EXPECT_EQ(pdfs_in(empty), QStringList());
}

// "Reset sizes to original ?" puts back the horizontal resolution the picture was taken in with;
// the picture here records 30 ppi across and 60 down.
TEST_F(album_window_choices, the_size_reset_restores_the_horizontal_resolution) {
    ensure_magick();
    Magick::Image image(Magick::Geometry(120, 60), Magick::Color("red"));
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(30, 60));
    const QString file = path("two_res.jpg");
    write_file(file, QByteArray::fromStdString(encoded_image(image, "JPEG")));
    pick_files({file});
    ASSERT_EQ(row_texts(window->file_list(), 0).mid(1, 3), QStringList({"101.60", "25.40", "30"}));
    EXPECT_EQ(cell_text(window->file_list(), 0, 8), "30");

    QTest::mouseClick(window->edit_button(), Qt::LeftButton);   // edit mode
    click_row(0, 1);
    auto* editor = window->file_list()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "50.80");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(cell_text(window->file_list(), 0, 3), "60");   // half the width: twice the resolution
    answers.log->answers = {false, false, true};   // no front page, no back page, reset
    click_row(0, 0);
    EXPECT_EQ(answers.log->questions,
              QStringList({"Set as Front default page ?", "Set as Back default page ?", "Reset sizes to original ?"}));
    EXPECT_EQ(row_texts(window->file_list(), 0).mid(1, 3), QStringList({"101.60", "25.40", "30"}));
}

// An album name too long for the file system: the job ends with the system's reason, and
// leaves no temporary file behind.
TEST_F(album_window_choices, a_name_too_long_for_a_file_shows_the_reason) {
    pick_files(six_pictures());
    name_album(QString(300, 'w'));
    ASSERT_TRUE(run_job());
    ASSERT_EQ(answers.log->messages.size(), 1) << messages().toStdString();
    EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to write ")) << messages().toStdString();
    EXPECT_TRUE(answers.log->messages[0].endsWith("\nFile name too long")) << messages().toStdString();
    EXPECT_EQ(QDir(folder()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(pdfs_in(folder()), QStringList());
}

// A page named twice in the selection was not printed before: only the pages of earlier jobs
// are named in the question.
TEST_F(album_window_choices, only_pages_of_earlier_jobs_are_named_as_printed) {
    take_in_six_pages();
    window->PushButton9()->click();   // "Clear Saved"
    type_selection("2,3,2,4");
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    EXPECT_EQ(answers.log->questions.filter("printed"), QStringList());
    EXPECT_EQ(page_colours(path("Wedding_2_3_2_4.pdf")), QStringList({"lime", "blue", "lime", "yellow"}));

    type_selection("1,2,1");
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    EXPECT_EQ(answers.log->questions.filter("printed"), QStringList{"2 already printed. Continue with the Job ?"});
    EXPECT_EQ(page_colours(path("Wedding_1_2_1.pdf")), QStringList({"red", "lime", "red"}));
}

// "NEW" starts an album of its own: blank pages added then have no folder to go to, and the job
// is refused, before anything is asked, instead of writing into the previous album's folder.
TEST_F(album_window_choices, new_leaves_no_output_folder_behind) {
    pick_files(six_pictures());
    QTest::mouseClick(window->PushButton5(), Qt::LeftButton);   // "NEW"
    ASSERT_EQ(window->file_list()->rowCount(), 0);
    window->alb_wd()->setText("100");
    window->alb_ht()->setText("50");
    // Two blank pages: "NEW" may leave the album two-sided.
    QTest::mouseClick(window->PushButton17(), Qt::LeftButton);   // "+Blank"
    QTest::mouseClick(window->PushButton17(), Qt::LeftButton);
    ASSERT_EQ(window->file_list()->rowCount(), 2);
    answers.log->messages.clear();
    const shown_dialogs dialogs;
    ASSERT_FALSE(run_job());
    EXPECT_EQ(messages(), "No folder to write the PDF into. Please select a Destination Folder.");
    EXPECT_EQ(dialogs.names, QStringList());
    EXPECT_EQ(pdfs_in(folder()), QStringList());
}

// After a job that printed part of the album, "All" typed into "Select Pages" is shown as
// "Others", the pages not printed yet; "Others" typed stays itself; before any job "All" stays.
TEST_F(album_window_choices, a_keyword_typed_gives_that_keyword_or_others) {
    take_in_six_pages();
    window->PushButton9()->click();   // "Clear Saved"
    EXPECT_EQ(typed_over_selection("All"), "All");
    EXPECT_EQ(typed_over_selection("Others"), "Others");
    EXPECT_EQ(typed_over_selection("1-3"), "1-3");
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    EXPECT_EQ(typed_over_selection("All"), "Others");
    EXPECT_EQ(typed_over_selection("all"), "Others");
    EXPECT_EQ(typed_over_selection("Others"), "Others");
    EXPECT_EQ(typed_over_selection("a5"), "5") << "a key after the keyword replaces it";
    typed_over_selection("All");
    answers.log->messages.clear();
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    EXPECT_EQ(messages(), "PDF Wedding_Others.pdf created with 3 of 6 pages.");
    EXPECT_EQ(page_colours(path("Wedding_Others.pdf")), QStringList({"yellow", "magenta", "cyan"}));
}

// A selection that names no page of the album is refused before the album is named.
TEST_F(album_window_choices, a_selection_naming_no_page_is_refused_before_the_name_is_asked) {
    take_in_six_pages();
    window->combine_jpegs()->setChecked(true);
    for (const char* selection : {"9", "0", "7-9", "x"}) {
        SCOPED_TRACE(selection);
        type_selection(selection);
        expect_refused_before_anything_is_asked(
            "Select Pages names no page of the album. Please type page numbers from 1 to 6, All or Others.");
    }
    EXPECT_EQ(pdfs_in(folder()), QStringList());
}

// "Others" once every page is printed names no page: the job is refused before the album is
// named, saying why, and writes nothing.
TEST_F(album_window_choices, others_after_every_page_is_printed_is_refused_saying_so) {
    take_in_six_pages();
    window->PushButton9()->click();   // "Clear Saved"
    ASSERT_EQ(typed_over_selection("All"), "All");
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    ASSERT_EQ(pdfs_in(folder()), QStringList{"Wedding_All.pdf"});
    ASSERT_EQ(typed_over_selection("Others"), "Others");
    expect_refused_before_anything_is_asked(
        "Others names no page: every page of the album is printed already. Please type page numbers from 1 to 6 or All.");
    EXPECT_EQ(pdfs_in(folder()), QStringList{"Wedding_All.pdf"});
}

// A name typed for an album-name dialog that never came (a job refused, a test that failed) is
// withdrawn with its test: the next job's album takes the name given for its own dialog.
TEST_F(album_window_choices, a_name_left_waiting_for_its_dialog_names_no_later_album) {
    name_album("Stale");  // no picture: no job, no dialog
    QTest::mouseClick(window->action_button(), Qt::LeftButton);
    EXPECT_EQ(answers.log->messages, QStringList{"Please select IMAGES to convert"});
    EXPECT_EQ(withdraw_waiting_modal_drivers(), 1);

    pick_files({solid_picture("red.jpg", "red")});
    name_album("Fresh");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    EXPECT_EQ(window->data.zaduv, "Fresh");
    EXPECT_EQ(pdfs_in(folder()), QStringList{"Fresh_All.pdf"});
}

}  // namespace
