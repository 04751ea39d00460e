// Album templates through the album window: saved into "zaduv_format.txt", read back by a new
// window as after a restart, and applied control by control; replacing, deleting, refusing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTest>

#include "description_editor_typing.h"
#include "common/close_window.h"
#include "common/comma_locale.h"
#include "common/modal_driver.h"
#include "common/pdf_test_support.h"
#include "common/qt_print.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "shared/text_lines.h"
#include "table_clicks.h"
#include "texts/get_zaduv_desc.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"

#include <QPlainTextEdit>
#include <functional>

namespace {

class album_templates : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::fonts = {"Sans", "Serif"};
        Module1::font_types = {"Normal", "Bold", "Italic", "BoldItalic"};
        Module1::default_font = "Sans";
        Module1::zaduv_formats_folder = QFileInfo(path("zaduv_format.txt"));
        Module1::opa_pref_folder = QFileInfo(path("opa_pref.txt"));
        Module1::default_file_front = Module1::default_file_back = QFileInfo();
        Module1::files.clear();
        open();
    }
    void TearDown() override {
        close_and_flush(window);
        album_file_dialogs::open_files = saved_open_files;
        album_file_dialogs::open_file = saved_open_file;
    }

    void open() {
        Module1::openwindows = {"image_pdf"};
        window = image_pdf::instance();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A new window reads the stored file again, as the next start of the program does.
    void restart() {
        close_and_flush(window);
        ASSERT_TRUE(window.isNull());
        Module1::default_file_front = Module1::default_file_back = QFileInfo();
        open();
    }
    QString path(const QString& name) const { return QDir(QString::fromStdString(scratch.path.string())).filePath(name); }
    QString folder(const QString& name) const {
        QDir().mkpath(path(name));
        return path(name);
    }
    QString picture(const QString& name) const {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path(name), "JPG");
        return path(name);
    }
    QByteArray stored_bytes() const {
        QFile file(Module1::zaduv_formats_folder.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void store(const QString& text) const { ASSERT_TRUE(replace_text_file(Module1::zaduv_formats_folder.filePath(), text).isEmpty()); }

    void save_as(const QString& name) {
        window->new_set()->setText(name);
        window->save_template()->click();
    }
    void choose(const QString& name) {
        const int row = window->set_names()->findText(name, Qt::MatchFixedString);
        ASSERT_GT(row, 0) << name.toStdString();
        window->set_names()->setCurrentIndex(row);
    }
    // Every key saved, the program started again, the template applied and saved over itself.
    void save_restart_apply_and_replace();
    void add_image_row() {
        window->file_list()->insertRow(0);
        Module1::files << QFileInfo(path("image.jpg"));
    }

    pdf_test::scratch_folder scratch;
    scoped_answerer answers;
    QPointer<image_pdf> window;
    const decltype(album_file_dialogs::open_files) saved_open_files = album_file_dialogs::open_files;
    const decltype(album_file_dialogs::open_file) saved_open_file = album_file_dialogs::open_file;
};

// ---- every key through a restart ---------------------------------------------------------------

// A control's state as text: a check box "1"/"0", a pop-up its row (font pop-ups their text), a
// field its text; the output buttons the index of the chosen one; default pages their path.
QString shown(const image_pdf& window, const QString& control) {
    if (control == "output") {
        for (int index = 0; index < 3; ++index)
            if (window.output(index)->isChecked()) return QString::number(index);
        return "none";
    }
    if (control == "default_file_front") return Module1::default_file_front.filePath();
    if (control == "default_file_back") return Module1::default_file_back.filePath();
    QObject* object = window.registry().by_name(control);
    if (auto* box = qobject_cast<QCheckBox*>(object)) return box->isChecked() ? "1" : "0";
    if (auto* popup = qobject_cast<QComboBox*>(object))
        return control.startsWith("font_") ? popup->currentText() : QString::number(popup->currentIndex());
    if (auto* field = qobject_cast<QLineEdit*>(object)) return field->text();
    return "no such control";
}

void set_shown(image_pdf& window, const QString& control, const QString& value) {
    if (control == "output") return window.output(value.toInt())->setChecked(true);
    if (control == "default_file_front") return void(Module1::default_file_front = QFileInfo(value));
    if (control == "default_file_back") return void(Module1::default_file_back = QFileInfo(value));
    QObject* object = window.registry().by_name(control);
    if (auto* box = qobject_cast<QCheckBox*>(object)) return box->setChecked(value == "1");
    if (auto* popup = qobject_cast<QComboBox*>(object))
        return control.startsWith("font_") ? popup->setCurrentText(value) : popup->setCurrentIndex(value.toInt());
    if (auto* field = qobject_cast<QLineEdit*>(object)) return field->setText(value);
    FAIL() << "no control " << control.toStdString();
}

struct key_value {
    const char* control;
    QString value;  // as the control shows it; nothing here is what a new window shows
};

// The controls of the 64 keys, each away from what a newly opened window holds, in the keys'
// order but for "Fit in": typed first, it lets "Cut && Stack" stand beside an unchecked "Duplex"
// and leaves the rows and columns typed after it as they are.
std::vector<key_value> settings_of_every_key(const QString& out, const QString& print, const QString& front,
                                             const QString& back) {
    return {
        {"fit_page", "2"}, {"output", "2"}, {"output_folder_name", out}, {"print_folder_name", print},
        {"sh_wd", "457.20"}, {"sh_ht", "320.00"}, {"alb_wd", "300.00"}, {"alb_ht", "200.00"},
        {"check_size", "0"}, {"trans", "1"}, {"blanks", "5"}, {"min_res", "120"}, {"max_res", "250"},
        {"max_quality", "85"}, {"render", "2"}, {"even_start", "1"}, {"fill_color_picker", "3"},
        {"split_jpeg", "0"}, {"hor_ver", "1"}, {"save_split", "1"}, {"combine_jpegs", "0"},
        {"desc", "[album]^^[page]"}, {"font_name", "Serif"}, {"font_type", "Bold"}, {"font_size", "12"},
        {"desc_margin", "7.50"}, {"bind_margin", "10.00"}, {"extend_image", "3.00"}, {"left_margin", "5.00"},
        {"top_margin", "6.00"}, {"centre_image", "1"}, {"desc_loc", "1"}, {"sheet_outline", "1"}, {"head", "1"},
        {"row_col", "1"}, {"centre_page", "1"}, {"cut_stack", "1"}, {"duplex", "0"}, {"one_side", "1"},
        {"gutter_x", "4.00"}, {"gutter_y", "5.00"}, {"rows", "2"}, {"columns", "3"},
        {"repeat_pages", "1"}, {"cut_marks", "0"}, {"centre_mark", "1"}, {"border_color", "0 0.5 1 0"},
        {"border_margin", "2.50"}, {"border_stroke", "0.50"}, {"shadow", "1"}, {"empty", "1"}, {"top_down", "1"},
        {"running", "1"}, {"separate_substrate", "1"}, {"separate_lamination", "0"},
        {"default_file_front", front}, {"default_file_back", back}, {"dp_textf", "Front [order]"},
        {"dp_sizef", "14"}, {"dp_textb", "Back"}, {"dp_sizeb", "9"}, {"bc_w", "31.00"}, {"bc_h", "11.00"},
        {"bc_s", "26.00"},
    };
}

TEST_F(album_templates, every_key_survives_save_restart_and_apply) {
    const auto settings = settings_of_every_key(folder("out"), folder("print"), picture("front.jpg"), picture("back.jpg"));
    ASSERT_EQ(settings.size(), 64u);
    for (const key_value& setting : settings) set_shown(*window, setting.control, setting.value);
    for (const key_value& setting : settings)
        ASSERT_EQ(shown(*window, setting.control), setting.value) << "set " << setting.control;

    save_as("Wedding A4");
    EXPECT_EQ(answers.log->messages, QStringList({"Template : Wedding A4 added."}));
    restart();
    EXPECT_EQ(shown(*window, "sh_wd"), "");  // the new window starts reset
    // "Cut && Stack" is judged against "Fit in" as it stands before the template's own line for
    // it, and "Combine Images" unchecked unchecks "Duplex" before it.
    window->fit_page()->setText("2");
    choose("wedding a4");

    for (const key_value& setting : settings)
        EXPECT_EQ(shown(*window, setting.control), setting.value) << setting.control;
    EXPECT_EQ(window->new_set()->text(), "Wedding A4");
    EXPECT_EQ(window->data.m_output, 2);
    EXPECT_EQ(window->data.m_output_folder_name, folder("out"));
    EXPECT_EQ(window->data.m_print_folder_name, folder("print"));
    EXPECT_EQ(window->Label38()->text(), "Pages");
    EXPECT_FALSE(window->one_side()->isEnabled());
    EXPECT_EQ(Module1::default_font, "Serif");
    EXPECT_EQ(answers.log->messages.size(), 1);  // nothing reported missing
}

void album_templates::save_restart_apply_and_replace() {
    for (const key_value& setting :
         settings_of_every_key(folder("out"), folder("print"), picture("front.jpg"), picture("back.jpg")))
        set_shown(*window, setting.control, setting.value);
    save_as("Wedding A4");
    window->new_set()->setText("Pocket");
    window->sh_wd()->setText("100mm");
    window->save_template()->click();
    const QByteArray saved = stored_bytes();
    const QString text = QString::fromUtf8(saved);
    EXPECT_TRUE(text.contains("\nWedding A4*type_format\rWedding A4*output*2\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("\rWedding A4*sh_wd*457.20mm\r"));
    EXPECT_TRUE(text.contains("\rWedding A4*border_margin*2.50\r"));
    EXPECT_TRUE(text.contains("\rWedding A4*bc_s*26.00mm\nPocket*type_format\r"));

    restart();
    window->fit_page()->setText("2");  // as in the round trip above
    choose("Wedding A4");
    window->save_template()->click();  // "Replace template : Wedding A4" answered Yes
    EXPECT_EQ(answers.log->questions.back(), "Replace template : Wedding A4");
    EXPECT_EQ(stored_bytes(), saved);
    EXPECT_EQ(window->set_names()->count(), 3);
}

TEST_F(album_templates, the_file_survives_restart_apply_and_replace_byte_for_byte) { save_restart_apply_and_replace(); }

TEST_F(album_templates, the_file_survives_under_a_comma_decimal_locale_too) {
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    save_restart_apply_and_replace();
}

// A template may bear the name of the first row; its own row applies it.
TEST_F(album_templates, a_template_named_zaduv_format_is_applied_from_its_own_row) {
    window->sh_wd()->setText("210");
    save_as("Zaduv Format");
    restart();
    window->set_names()->setCurrentIndex(1);
    EXPECT_EQ(window->sh_wd()->text(), "210.00");
    EXPECT_EQ(window->new_set()->text(), "Zaduv Format");
}

// ---- older and hand-edited blocks ----------------------------------------------------------------

TEST_F(album_templates, an_older_hand_edited_block_sets_what_it_holds_and_reports_what_is_gone) {
    store("co_name~Studio\n"
          "Old:type_format\n"
          "Old:SH_WD:8.5in\n"
          "Old:gutter_x:3\n"
          "Old:blanks:42\n"
          "Old:no_such_key:1\n"
          "Old:duplex:0\n"
          "Old:one_side:1\n"
          "Old:output:1\n"
          "Old:output_folder_name:/home/someone-else/Desktop\n"
          "Old:print_folder_name:/no/such/folder\n"
          "Old:default_file_front:/no/such/front.jpg\n"
          "Old:font_name:No Such Font\n"
          "Old:font_type:Heavy\n"
          "Old:quality:\n"
          "Old:fit_page:1\n");
    restart();
    window->trans()->setChecked(true);
    Module1::default_file_back = QFileInfo(picture("back.jpg"));
    choose("Old");

    EXPECT_EQ(window->sh_wd()->text(), "215.90");
    EXPECT_EQ(window->sh_ht()->text(), "");          // not in the block: as the reset left it
    EXPECT_TRUE(window->trans()->isChecked());        // not in the block: as before the choice
    EXPECT_EQ(window->gutter_x()->text(), "3.00");
    EXPECT_EQ(window->blanks()->currentIndex(), 0);   // no row 42: refused, unchanged
    EXPECT_FALSE(window->duplex()->isChecked());
    EXPECT_TRUE(window->one_side()->isChecked());
    EXPECT_FALSE(window->one_side()->isEnabled());
    EXPECT_TRUE(window->output(1)->isChecked());
    const QString desktop = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(window->output_folder_name()->text(), desktop);
    EXPECT_EQ(window->data.m_output_folder_name, desktop);
    EXPECT_EQ(window->print_folder_name()->text(), "");
    EXPECT_EQ(window->data.m_print_folder_name, "");
    EXPECT_TRUE(Module1::default_file_front.filePath().isEmpty());
    EXPECT_EQ(Module1::default_file_back.filePath(), path("back.jpg"));  // no line: kept
    EXPECT_EQ(window->font_name()->currentText(), "Sans");
    EXPECT_EQ(window->font_type()->currentText(), "BoldItalic");
    EXPECT_EQ(window->max_res()->text(), "200");
    EXPECT_EQ(window->fit_page()->text(), "1");
    EXPECT_EQ(window->Label38()->text(), "Page");
    ASSERT_EQ(answers.log->messages.size(), 2);
    EXPECT_EQ(answers.log->messages[0],
              "Template : Old holds values that their fields do not take; they were not used:\nblanks: 42");
    EXPECT_EQ(answers.log->messages[1],
              "Template : Old names folders or files that do not exist; they were not used:\n"
              "/no/such/folder\n/no/such/front.jpg");
}

TEST_F(album_templates, a_custom_output_folder_that_is_gone_falls_back_to_the_default_folder) {
    store("Gone*type_format\rGone*output*2\rGone*output_folder_name*/no/such/output\n");
    restart();
    choose("Gone");
    EXPECT_TRUE(window->output(0)->isChecked());
    EXPECT_EQ(window->data.m_output, 0);
    EXPECT_EQ(window->output_folder_name()->text(), "");
    EXPECT_EQ(window->data.m_output_folder_name, "");
    EXPECT_TRUE(answers.log->messages.value(0).endsWith("\n/no/such/output"));
}

// A block written in millimetres and applied in inches: lengths with a unit word convert, the
// border lengths carry none and keep their numbers.
TEST_F(album_templates, lengths_follow_the_unit_in_force_when_applied) {
    store("Inch*type_format\rInch*gutter_x*5.08mm\rInch*border_margin*2.00\rInch*bc_w*mm\rInch*top_margin*12xy\n");
    Module1::pref_unit = "in";
    restart();
    window->bc_w()->setText("3");
    choose("Inch");
    EXPECT_EQ(window->gutter_x()->text(), "0.20");
    EXPECT_EQ(window->border_margin()->text(), "2.00");
    EXPECT_EQ(window->bc_w()->text(), "");
    EXPECT_EQ(window->top_margin()->text(), "");  // "12xy" is no length: refused, not read as 0
    EXPECT_EQ(answers.log->messages,
              QStringList({"Template : Inch holds values that their fields do not take; they were not used:\ntop_margin: 12xy"}));
}

// A hand-edited or damaged block: a value its control would not take typed is not used, the
// control keeps what the reset gave it, and the values are named once.
TEST_F(album_templates, values_no_field_takes_are_refused_and_reported) {
    const QString four_hundred_nines = QString(400, '9');
    store("T*type_format\r"
          "T*sh_wd*inf\rT*sh_ht*100000000000000000000mm\rT*alb_wd*1e308mm\rT*alb_ht*30.00m" + QString(QChar(1)) + "m\r"
          "T*min_res*nan\rT*quality*1e308\rT*jpeg_quality*" + four_hundred_nines + "\rT*font_size*-50\r"
          "T*gutter_x*5mm\rT*rows*-50\rT*columns*1e308\rT*fit_page*inf\rT*blanks*2147483648\rT*bind_margin*8mm\n");
    restart();
    choose("T");
    EXPECT_EQ(window->sh_wd()->text(), "");
    EXPECT_EQ(window->sh_ht()->text(), "");
    EXPECT_EQ(window->alb_wd()->text(), "");
    EXPECT_EQ(window->alb_ht()->text(), "");
    EXPECT_EQ(window->min_res()->text(), "150");
    EXPECT_EQ(window->max_res()->text(), "200");
    EXPECT_EQ(window->max_quality()->text(), "90");
    EXPECT_EQ(window->font_size()->text(), "10");
    EXPECT_EQ(window->rows()->text(), "");
    EXPECT_EQ(window->columns()->text(), "");
    EXPECT_EQ(window->fit_page()->text(), "");
    EXPECT_EQ(window->blanks()->currentIndex(), 0);  // no such row: unchanged
    EXPECT_EQ(window->gutter_x()->text(), "5.00");   // the sound values still apply
    EXPECT_EQ(window->bind_margin()->text(), "8.00");
    ASSERT_EQ(answers.log->messages.size(), 2);
    // The line holding a control character is no text: skipped when the file is read, before any choice.
    EXPECT_TRUE(answers.log->messages[0].startsWith("Line 5 of ")) << answers.log->messages[0].toStdString();
    EXPECT_EQ(answers.log->messages[1],
              "Template : T holds values that their fields do not take; they were not used:\n"
              "sh_wd: inf\nsh_ht: 100000000000000000000mm\nalb_wd: 1e308mm\n"
              "min_res: nan\nquality: 1e308\njpeg_quality: " + four_hundred_nines.left(40) + "...\nfont_size: -50\n"
              "rows: -50\ncolumns: 1e308\nfit_page: inf\nblanks: 2147483648");
}

// Numbers written by hand as their fields take them typed: blanks around, a decimal comma. They
// are applied, and saving the template over itself stores them as the fields show them.
TEST_F(album_templates, numbers_written_by_hand_are_applied_as_typed_and_saved_back) {
    store("Wedding*type_format\nWedding*rows* 2\nWedding*columns*3\t\nWedding*sh_wd*320,5mm\n"
          "Wedding*sh_ht* 450 mm\nWedding*font_size*10,5\nWedding*min_res*150 \n");
    restart();
    choose("Wedding");
    EXPECT_EQ(window->rows()->text(), "2");
    EXPECT_EQ(window->columns()->text(), "3");
    EXPECT_EQ(window->sh_wd()->text(), "320.50");
    EXPECT_EQ(window->sh_ht()->text(), "450.00");
    EXPECT_EQ(window->font_size()->text(), "10.5");
    EXPECT_EQ(window->min_res()->text(), "150");
    EXPECT_TRUE(answers.log->messages.isEmpty()) << answers.log->messages.join('\n').toStdString();
    QTest::mouseClick(window->save_template(), Qt::LeftButton);
    const QString saved = read_text_file(Module1::zaduv_formats_folder.filePath()).text;
    for (const char* line : {"Wedding*rows*2\r", "Wedding*columns*3\r", "Wedding*sh_wd*320.50mm\r",
                             "Wedding*sh_ht*450.00mm\r", "Wedding*font_size*10.5\r", "Wedding*min_res*150\r"})
        EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.toStdString();
}

// Pop-up rows are stored numbers too: one that is no row of its pop-up is refused and named, and
// the pop-up keeps the row it had.
TEST_F(album_templates, row_indexes_no_pop_up_has_are_refused_and_named) {
    store("R*type_format\nR*render*1e308\nR*row_col*99999999999\nR*desc_loc*1\nR*hor_ver* 1\n");
    restart();
    choose("R");
    EXPECT_EQ(window->render()->currentIndex(), 0);
    EXPECT_EQ(window->row_col()->currentIndex(), 0);
    EXPECT_EQ(window->desc_loc()->currentIndex(), 1);
    EXPECT_EQ(window->hor_ver()->currentIndex(), 1);
    EXPECT_EQ(answers.log->messages,
              QStringList({"Template : R holds values that their fields do not take; they were not used:\n"
                           "render: 1e308\nrow_col: 99999999999"}));
}

// ---- choosing ------------------------------------------------------------------------------------

TEST_F(album_templates, choosing_drops_the_images_and_zaduv_format_resets_the_window) {
    window->sh_wd()->setText("320");
    save_as("Book");
    add_image_row();
    window->data.pdf_pages_saved << "1";
    choose("Book");
    EXPECT_EQ(window->file_list()->rowCount(), 0);
    EXPECT_TRUE(Module1::files.isEmpty());
    EXPECT_EQ(window->total()->text(), "0");
    EXPECT_TRUE(window->data.pdf_pages_saved.isEmpty());
    EXPECT_EQ(window->sh_wd()->text(), "320.00");

    window->min_res()->setText("99");
    window->cut_marks()->setChecked(false);
    window->opa_cnc(2)->setChecked(true);
    window->PushButton5()->click();
    EXPECT_EQ(window->set_names()->currentIndex(), 0);
    EXPECT_EQ(window->new_set()->text(), "");
    EXPECT_EQ(window->sh_wd()->text(), "");
    EXPECT_EQ(window->min_res()->text(), "150");
    EXPECT_EQ(window->max_res()->text(), "200");
    EXPECT_EQ(window->max_quality()->text(), "90");
    EXPECT_EQ(window->font_size()->text(), "10");
    EXPECT_TRUE(window->cut_marks()->isChecked());
    EXPECT_TRUE(window->duplex()->isChecked());
    EXPECT_TRUE(window->one_side()->isEnabled());
    EXPECT_TRUE(window->change_fb()->isChecked());
    EXPECT_TRUE(window->opa_cnc(0)->isChecked());
    EXPECT_EQ(window->select_pages()->text(), "All");

    window->min_res()->setText("99");
    window->PushButton5()->click();  // "NEW" on "Zaduv Format" resets again
    EXPECT_EQ(window->min_res()->text(), "150");
}

// ---- saving and deleting -------------------------------------------------------------------------

TEST_F(album_templates, no_to_replace_writes_nothing_and_keeps_the_images) {
    save_as("Book");
    const QByteArray saved = stored_bytes();
    const QStringList blocks = Module1::zaduv_format_val;
    window->sh_wd()->setText("999");
    window->dp_textf()->setText("changed company text");
    add_image_row();
    answers.log->answers = {false};
    save_as("BOOK");
    EXPECT_EQ(answers.log->questions, QStringList({"Replace template : BOOK"}));
    EXPECT_EQ(stored_bytes(), saved);
    EXPECT_EQ(Module1::zaduv_format_val, blocks);
    EXPECT_EQ(window->file_list()->rowCount(), 1);
    EXPECT_EQ(window->new_set()->text(), "BOOK");
}

TEST_F(album_templates, no_to_delete_writes_nothing_and_resets_nothing) {
    save_as("Book");
    const QByteArray saved = stored_bytes();
    add_image_row();
    answers.log->answers = {false};
    window->delete_template()->click();
    EXPECT_EQ(answers.log->questions, QStringList({"Delete default Book ?"}));
    EXPECT_EQ(stored_bytes(), saved);
    EXPECT_EQ(window->file_list()->rowCount(), 1);
    EXPECT_EQ(window->new_set()->text(), "Book");
    EXPECT_EQ(window->set_names()->count(), 2);

    answers.log->answers = {false};
    window->new_set()->setText("all");
    window->delete_template()->click();
    EXPECT_EQ(stored_bytes(), saved);
}

TEST_F(album_templates, deleting_rewrites_and_rereads_the_file) {
    save_as("Book");
    save_as("Pocket");
    add_image_row();
    window->new_set()->setText("book");
    window->delete_template()->click();
    EXPECT_EQ(answers.log->messages.back(), "Template : book, deleted.");
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({"Pocket"}));
    EXPECT_FALSE(QString::fromUtf8(stored_bytes()).contains("Book*"));
    EXPECT_EQ(window->set_names()->count(), 2);
    EXPECT_EQ(window->set_names()->currentIndex(), 0);
    EXPECT_EQ(window->new_set()->text(), "");
    EXPECT_EQ(window->file_list()->rowCount(), 0);

    answers.log->messages.clear();
    window->new_set()->setText("Missing");
    window->delete_template()->click();
    EXPECT_EQ(answers.log->messages, QStringList{"Template : Missing, does not exist."});

    answers.log->messages.clear();
    window->new_set()->setText("ALL");
    window->delete_template()->click();
    EXPECT_EQ(answers.log->messages, QStringList{"All templates deleted."});
    EXPECT_EQ(window->set_names()->count(), 1);
    EXPECT_FALSE(QString::fromUtf8(stored_bytes()).contains("type_format"));
}

TEST_F(album_templates, names_that_could_not_be_applied_again_are_refused_before_anything_changes) {
    for (const QString name : {"a*b", "a~b", "a\rb", "a\nb"}) {
        answers.log->messages.clear();
        save_as(name);
        EXPECT_EQ(answers.log->messages, QStringList{"A template name cannot hold \"*\", \"~\" or a line end."});
    }
    answers.log->messages.clear();
    save_as("");
    EXPECT_EQ(answers.log->messages, QStringList{"Please enter name of template to be added/updated."});
    EXPECT_EQ(answers.log->questions, QStringList());
    EXPECT_FALSE(QFileInfo::exists(Module1::zaduv_formats_folder.filePath()));
    EXPECT_EQ(window->set_names()->count(), 1);
}

TEST_F(album_templates, a_value_with_a_line_end_keeps_the_template_unsaved) {
    window->desc()->setText("first\nsecond");
    save_as("Book");
    EXPECT_EQ(answers.log->messages, QStringList{"Template : Book was not saved. These values hold a line end: desc"});
    EXPECT_TRUE(Module1::zaduv_format_name.isEmpty());
}

TEST_F(album_templates, escape_saves_no_template) {
    window->new_set()->setText("Book");
    QTest::keyClick(window.data(), Qt::Key_Escape);
    EXPECT_TRUE(Module1::zaduv_format_name.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Module1::zaduv_formats_folder.filePath()));
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

// ---- what is announced is in the file ------------------------------------------------------------

void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void type_over(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The in-place editor open on a row of a name list.
QLineEdit* name_editor(QTableWidget* list, int row) {
    return qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, 0)));
}

// The key that ends the editing; true once the editor is gone, the list having taken its text
// after the key was handled.
bool end_editing(QLineEdit* editor, Qt::Key key) {
    const QPointer<QLineEdit> open = editor;
    QTest::keyClick(editor, key);
    return QTest::qWaitFor([&] { return open.isNull(); });
}

// A row that "+" added and the user left without a name (Return or Escape) is no name: the
// template saved afterwards is written, announced once, and there at the next opening.
TEST_F(album_templates, a_template_saved_beside_a_name_row_left_empty_is_there_after_a_restart) {
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Escape}) {
        QTableWidget* list = window->substrate_list();
        const int rows = list->rowCount();
        press(window->PushButton11());
        QLineEdit* editor = name_editor(list, rows);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(end_editing(editor, leave));
        EXPECT_EQ(list->rowCount(), rows);

        const QString name = leave == Qt::Key_Return ? "T1" : "T2";
        type_over(window->new_set(), name);
        answers.log->messages.clear();
        press(window->save_template());
        EXPECT_EQ(answers.log->messages, QStringList{"Template : " + name + " added."});
        restart();
        EXPECT_GT(window->set_names()->findText(name), 0) << name.toStdString();
    }
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({"T1", "T2"}));
}

// A save or a delete that the file does not take says so, with the reason, and leaves the
// templates in memory and in the pop-up as the file still holds them.
TEST_F(album_templates, a_save_or_delete_the_file_does_not_take_changes_nothing_and_says_why) {
    type_over(window->new_set(), "Book");
    press(window->save_template());
    const QString file = Module1::zaduv_formats_folder.filePath();
    const QByteArray stored = stored_bytes();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));  // a folder where the file belongs: nothing can replace it
    answers.log->messages.clear();

    type_over(window->new_set(), "Pocket");
    press(window->save_template());
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages[0].startsWith("Template : Pocket was not saved.\nUnable to save the album defaults "))
        << answers.log->messages[0].toStdString();
    EXPECT_EQ(Module1::zaduv_format_name, QStringList{"Book"});
    EXPECT_EQ(window->set_names()->count(), 2);

    type_over(window->new_set(), "Book");
    press(window->save_template());  // "Replace template : Book" answered Yes
    EXPECT_TRUE(answers.log->messages.back().startsWith("Template : Book was not saved.\n"));

    press(window->delete_template());  // "Delete default Book ?" answered Yes
    EXPECT_TRUE(answers.log->messages.back().startsWith("Template : Book was not deleted.\nUnable to save "))
        << answers.log->messages.back().toStdString();
    type_over(window->new_set(), "all");
    press(window->delete_template());
    EXPECT_TRUE(answers.log->messages.back().startsWith("The templates were not deleted.\n"));
    EXPECT_EQ(answers.log->messages.size(), 4);
    EXPECT_EQ(Module1::zaduv_format_name, QStringList{"Book"});
    EXPECT_EQ(window->set_names()->count(), 2);
    EXPECT_EQ(window->set_names()->itemText(1), "Book");

    ASSERT_TRUE(QDir().rmdir(file));
    store(QString::fromUtf8(stored));
    restart();
    EXPECT_EQ(Module1::zaduv_format_name, QStringList{"Book"});
}

// The default-page texts as the editor gives them, holding the QR code's line break "*", "~",
// a bar code and a QR code: the same bytes after a save, a restart and the template applied.
TEST_F(album_templates, default_page_texts_come_back_whole_from_the_file_and_from_a_template) {
    type_in_description_editor(window->olap_label3(), {"[qr][album]*[customer]*[order]|Order ~ [order]", "A*B"});
    type_in_description_editor(window->olap_label4(), {"[bc][order]", "", "x~y*z"});
    const QString front = "[qr][album]*[customer]*[order]|Order ~ [order]^A*B^^^^^^^";
    const QString back = "[bc][order]^^x~y*z^^^^^^";
    ASSERT_EQ(window->dp_textf()->text(), front);
    ASSERT_EQ(window->dp_textb()->text(), back);
    type_over(window->new_set(), "Studio");
    press(window->save_template());
    EXPECT_EQ(answers.log->messages, QStringList{"Template : Studio added."});

    restart();
    EXPECT_EQ(window->dp_textf()->text(), front);
    EXPECT_EQ(window->dp_textb()->text(), back);
    window->dp_textf()->setText("changed");
    window->dp_textb()->setText("changed");
    choose("Studio");
    EXPECT_EQ(window->dp_textf()->text(), front);
    EXPECT_EQ(window->dp_textb()->text(), back);
    EXPECT_TRUE(QString::fromUtf8(stored_bytes()).contains("\rStudio*dp_textf*" + front + "\r"));
}

// A substrate or lamination name is refused where it is typed when it could not name an output
// file or be stored in the list; the row goes back to what it held, and the saved list never
// holds such a name. Blanks at a name's ends are dropped.
TEST_F(album_templates, material_names_are_refused_where_they_are_typed) {
    QTableWidget* substrates = window->substrate_list();
    QTableWidget* laminations = window->lamination_list();
    struct typing {
        QTableWidget* list;
        QAbstractButton* button;  // "+" or "E"
        int row;                  // the row edited ("E" edits row 0)
        const char* typed;
        const char* message;      // nullptr: taken
        QStringList names_after;
    };
    const typing cases[] = {
        {substrates, window->PushButton11(), 0, "Gloss", nullptr, {"Gloss"}},
        {substrates, window->PushButton11(), 1, "Silk 250g/m2",
         "The substrate \"Silk 250g/m2\" may not contain \"/\", \"\\\", \":\" or control characters.", {"Gloss"}},
        {substrates, window->PushButton11(), 1, "  Matt ", nullptr, {"Gloss", "Matt"}},
        {substrates, window->PushButton15(), 0, "", "The substrate may not be empty.", {"Gloss", "Matt"}},
        {substrates, window->PushButton15(), 0, "C:gloss",
         "The substrate \"C:gloss\" may not contain \"/\", \"\\\", \":\" or control characters.", {"Gloss", "Matt"}},
        {laminations, window->PushButton13(), 0, "Soft^Touch", "The lamination \"Soft^Touch\" may not contain \"^\".", {}},
        {laminations, window->PushButton13(), 0, "..", "The lamination \"..\" may not be \".\" or \"..\".", {}},
        {laminations, window->PushButton13(), 0, "Soft touch", nullptr, {"Soft touch"}},
    };
    for (const typing& c : cases) {
        SCOPED_TRACE(c.typed);
        c.list->selectRow(0);
        answers.log->messages.clear();
        press(c.button);
        QLineEdit* editor = name_editor(c.list, c.row);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, c.typed);
        ASSERT_TRUE(end_editing(editor, Qt::Key_Return));
        EXPECT_EQ(answers.log->messages, c.message ? QStringList{c.message} : QStringList());
        EXPECT_EQ(names_in_list(c.list), c.names_after);
    }
    press(window->save_button());
    const QString text = QString::fromUtf8(stored_bytes());
    EXPECT_TRUE(text.contains("\nsubstrate~Gloss^Matt\nlamination~Soft touch\n")) << text.toStdString();
}

// ---- the company defaults "Save" stored ------------------------------------------------------------

// The lines of "zaduv_format.txt" that are no template lines: the key before the first "~".
QList<QByteArray> company_lines(const QByteArray& file) {
    QList<QByteArray> lines;
    for (const QByteArray& line : file.split('\n')) {
        const qsizetype tilde = line.indexOf('~');
        if (tilde >= 0 && !line.left(tilde).contains('*')) lines << line;
    }
    return lines;
}

// Choosing an older template puts its default-page texts into the DEFAULTS tab; saving a template
// under a new name and deleting the old one store the templates alone, and the company lines stay
// as "Save" stored them, the covers' bar code and customer line with them.
TEST_F(album_templates, saving_and_deleting_templates_leave_the_company_lines_as_save_stored_them) {
    window->show();
    const QString older_covers = "Order [order]^[co_name]^[bc]^^^^^^";
    type_in_description_editor(window->olap_label3(), {"Order [order]", "[co_name]", "[bc]"});
    ASSERT_EQ(window->dp_textf()->text(), older_covers);
    type_over(window->new_set(), "Older");
    press(window->save_template());

    const QString covers = "Order [order]|[customer]^[co_name]^[bc]B[order]^^^^^^";
    type_in_description_editor(window->olap_label3(), {"Order [order]|[customer]", "[co_name]", "[bc]B[order]"});
    ASSERT_EQ(window->dp_textf()->text(), covers);
    press(window->save_button());
    const QList<QByteArray> saved = company_lines(stored_bytes());
    ASSERT_EQ(saved.size(), 14);
    ASSERT_TRUE(saved.contains("dp_textf~" + covers.toUtf8()));

    choose_from_popup(window->TabPanel1(), window->set_names(), "Older");
    EXPECT_EQ(window->dp_textf()->text(), older_covers);
    type_over(window->new_set(), "Newer");
    press(window->save_template());
    EXPECT_EQ(company_lines(stored_bytes()), saved);
    EXPECT_EQ(answers.log->messages.back(), "Template : Newer added.");

    type_over(window->new_set(), "Older");
    press(window->delete_template());  // "Delete default Older ?" answered Yes
    EXPECT_EQ(answers.log->messages.back(), "Template : Older, deleted.");
    EXPECT_EQ(company_lines(stored_bytes()), saved);
    EXPECT_EQ(Module1::zaduv_format_name, QStringList{"Newer"});
    EXPECT_EQ(window->set_names()->count(), 2);
    // The DEFAULTS tab keeps what it shows, unsaved as "Save" still says.
    EXPECT_EQ(window->dp_textf()->text(), older_covers);
    EXPECT_TRUE(window->save_button()->isEnabled());
    restart();
    EXPECT_EQ(window->dp_textf()->text(), covers);
}

// ---- a list of pictures emptied only when the user agrees ------------------------------------------

const QString emptying_question = "The image list and its PAGE INFO will be emptied. Continue ?";

struct emptying_case {
    const char* name;
    std::function<void(image_pdf&)> choose;  // the user's choice that would empty the list
};

void PrintTo(const emptying_case& c, std::ostream* out) { *out << c.name; }

class album_with_pictures : public album_templates {
protected:
    // Three pictures taken in through the file dialog, a remark typed into PAGE INFO and a
    // description typed in its editor, the template pop-up showing "Book".
    void fill_the_album() {
        window->show();
        save_as("Book");
        save_as("Pocket");
        choose_from_popup(window->TabPanel1(), window->set_names(), "Book");
        const QStringList pictures = {picture("p1.jpg"), picture("p2.jpg"), picture("p3.jpg")};
        album_file_dialogs::open_files = [pictures](QWidget*, const QString&, const QString&, const QString&) {
            return pictures;
        };
        show_tab_of(window->TabPanel1(), window->PushButton4());
        press(window->PushButton4());
        ASSERT_EQ(window->file_list()->rowCount(), 3);
        show_tab_of(window->TabPanel1(), window->all_pages());
        window->all_pages()->setFocus();
        if (window->all_pages()->isChecked()) QTest::keyClick(window->all_pages(), Qt::Key_Space);  // this page alone
        QTableWidget* page_info = window->var_list();
        click_table_cell(window->TabPanel1(), page_info, 1, remarks_column);
        QWidget* editor = page_info->indexWidget(page_info->model()->index(1, remarks_column));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "spot varnish");
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell_text(page_info, 1, remarks_column) == "spot varnish"; }));
        type_in_description_editor(window->PushButton20(), {"[album]"});
        ASSERT_EQ(window->desc()->text(), "[album]^^^^^^^^");
        answers.log->questions.clear();
        answers.log->messages.clear();
    }
};

class album_list_emptied : public album_with_pictures, public ::testing::WithParamInterface<emptying_case> {};

// "No" leaves the list, PAGE INFO, the description, the pop-up and the template name as they were;
// "Yes" empties the list as the choice always did.
TEST_P(album_list_emptied, only_after_the_user_agrees) {
    fill_the_album();
    const QVector<QStringList> rows = all_rows(window->file_list()), page_info = all_rows(window->var_list());
    const QList<QFileInfo> files = Module1::files;
    const QString pages = window->total()->text();
    answers.log->answers = {false};
    GetParam().choose(*window);
    EXPECT_EQ(answers.log->questions, QStringList{emptying_question});
    EXPECT_EQ(all_rows(window->file_list()), rows);
    EXPECT_EQ(all_rows(window->var_list()), page_info);
    EXPECT_EQ(Module1::files, files);
    EXPECT_EQ(window->total()->text(), pages);
    EXPECT_EQ(window->desc()->text(), "[album]^^^^^^^^");
    EXPECT_NE(window->co_name()->text(), "Imported");
    EXPECT_EQ(window->set_names()->currentText(), "Book");
    EXPECT_EQ(window->new_set()->text(), "Book");
    EXPECT_EQ(Module1::zaduv_format_name, QStringList({"Book", "Pocket"}));

    answers.log->questions.clear();
    GetParam().choose(*window);  // answered Yes
    EXPECT_EQ(answers.log->questions, QStringList{emptying_question});
    EXPECT_EQ(window->file_list()->rowCount(), 0);
    EXPECT_EQ(window->var_list()->rowCount(), 0);
    EXPECT_TRUE(Module1::files.isEmpty());
    EXPECT_EQ(window->total()->text(), "0");
}

const emptying_case emptying_cases[] = {
    {"a_template", [](image_pdf& w) { take_from_popup(w.TabPanel1(), w.set_names(), "Pocket"); }},
    {"zaduv_format", [](image_pdf& w) { take_from_popup(w.TabPanel1(), w.set_names(), "Zaduv Format"); }},
    {"an_import",
     [](image_pdf& w) {
         const QString exported = QFileInfo(Module1::zaduv_formats_folder.filePath()).dir().filePath("album.txt");
         ASSERT_TRUE(replace_text_file(exported, "co_name~Imported\nWedding*type_format\n").isEmpty());
         album_file_dialogs::open_file = [exported](QWidget*, const QString&, const QString&) { return exported; };
         show_tab_of(w.TabPanel1(), w.import_button());
         QTest::mouseClick(w.import_button(), Qt::LeftButton);
     }},
};

INSTANTIATE_TEST_SUITE_P(choices, album_list_emptied, ::testing::ValuesIn(emptying_cases),
                         [](const ::testing::TestParamInfo<emptying_case>& info) { return std::string(info.param.name); });

// A template delete resets the window for a new template, which empties the list: a list of
// pictures goes only when the user agrees, "No" keeping it with the template still shown.
TEST_F(album_with_pictures, a_template_delete_empties_the_list_only_after_the_user_agrees) {
    fill_the_album();
    const QVector<QStringList> rows = all_rows(window->file_list()), page_info = all_rows(window->var_list());
    show_tab_of(window->TabPanel1(), window->new_set());
    window->new_set()->setText("Pocket");
    answers.log->answers = {true, false};  // the delete, then the list kept
    press(window->delete_template());
    EXPECT_EQ(answers.log->questions, QStringList({"Delete default Pocket ?", emptying_question}));
    EXPECT_EQ(Module1::zaduv_format_name, QStringList{"Book"});
    EXPECT_EQ(all_rows(window->file_list()), rows);
    EXPECT_EQ(all_rows(window->var_list()), page_info);
    EXPECT_EQ(window->desc()->text(), "[album]^^^^^^^^");
    EXPECT_EQ(window->set_names()->currentText(), "Book");

    answers.log->questions.clear();
    window->new_set()->setText("Book");
    answers.log->answers = {true, false};
    press(window->delete_template());
    EXPECT_EQ(answers.log->questions, QStringList({"Delete default Book ?", emptying_question}));
    EXPECT_EQ(all_rows(window->file_list()), rows);
    EXPECT_EQ(window->set_names()->currentText(), "Zaduv Format");

    answers.log->questions.clear();
    answers.log->answers = {true};
    window->new_set()->setText("All");
    press(window->delete_template());  // "Delete all templates ?", then the list emptied
    EXPECT_EQ(answers.log->questions, QStringList({"Delete all templates ?", emptying_question}));
    EXPECT_EQ(window->file_list()->rowCount(), 0);
    EXPECT_EQ(window->var_list()->rowCount(), 0);
    EXPECT_EQ(window->desc()->text(), "[album]^^^^^^^^");
}

// An empty list is emptied as ever: nothing is asked.
TEST_F(album_templates, an_empty_list_is_not_asked_about) {
    window->show();
    save_as("Book");
    answers.log->questions.clear();
    choose_from_popup(window->TabPanel1(), window->set_names(), "Book");
    choose_from_popup(window->TabPanel1(), window->set_names(), "Zaduv Format");
    EXPECT_EQ(answers.log->questions, QStringList());
    EXPECT_EQ(window->new_set()->text(), "");
}

// ---- the description editor ----------------------------------------------------------------------

TEST_F(album_templates, edit_hands_the_description_to_the_editor_and_takes_ok_back) {
    window->desc()->setText("[album]^^[page]");
    when_dialog_shown("get_zaduv_desc", [](QDialog* dialog) {
        auto* editor = static_cast<get_zaduv_desc*>(dialog);
        EXPECT_EQ(editor->TextArea(3)->toPlainText(), "[page]");
        editor->TextArea(5)->setPlainText("top");
        editor->PushButton1_Action();
    });
    window->PushButton20()->click();
    EXPECT_EQ(window->desc()->text(), "[album]^^[page]^^top^^^^");
}

TEST_F(album_templates, cancel_in_the_editor_leaves_the_default_page_text) {
    window->dp_textb()->setText("Back");
    when_dialog_shown("get_zaduv_desc", [](QDialog* dialog) {
        static_cast<get_zaduv_desc*>(dialog)->TextArea(1)->setPlainText("typed");
        static_cast<get_zaduv_desc*>(dialog)->PushButton2_Action();
    });
    QTest::mouseClick(window->olap_label4(), Qt::LeftButton);
    EXPECT_EQ(window->dp_textb()->text(), "Back");
}

}  // namespace
