#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/modal_driver.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "widgets/album_name_check.h"
#include "widgets/get_zaduv_name.h"

namespace {

QLineEdit* field(QWidget* d, const char* name) { return child<QLineEdit>(d, name); }

TEST(album_name_check, names_that_leave_the_output_folder_are_refused) {
    struct row {
        const char* name;
        const char* order;
        const char* customer;
        bool refused;
    };
    const row rows[] = {
        {"zaduv", "", "", false},
        {" Smith wedding ", "A-12", "Ann Smith", false},
        {"..x", "", "", false},          // only "." and ".." themselves lead out
        {"a/b", "", "", true},           {"a\\b", "", "", true},
        {".", "", "", true},             {"..", "", "", true},
        {"a~b", "", "", true},           {"a", "1~2", "", true},
        {"a", "", "~", true},
        {"", "", "", true},              // "~~" would give the files no name
        {"  ", "", "", true},
        {"C:x", "", "", true},           {"a\tb", "", "", true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(!album_name_problem(r.name, r.order, r.customer).isEmpty(), r.refused) << r.name;
    }
}

class album_name_dialog : public ::testing::Test {
protected:
    void SetUp() override { Module1::user_input.clear(); }
    void TearDown() override {
        end_dialog(get_zaduv_name::instance());
        get_zaduv_name::read_album_layout = nullptr;
    }
};

TEST_F(album_name_dialog, window_and_controls_as_designed) {
    get_zaduv_name* d = get_zaduv_name::instance();
    EXPECT_EQ(d->objectName(), "get_zaduv_name");
    EXPECT_EQ(d->windowTitle(), "Zaduv Name");
    EXPECT_EQ(d->size(), QSize(394, 324));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Zaduv Name"}, {"Label2", "Order Number"}, {"Label3", "Customer Name"},
        {"Label4", "Rows"},       {"Label5", "Columns"},      {"Label6", "Gutter X"},
        {"Label7", "Gutter Y"}};
    for (auto [name, caption] : labels) {
        EXPECT_EQ(child<QLabel>(d, name)->text(), caption);
        EXPECT_TRUE(child<QLabel>(d, name)->font().bold());
    }
    EXPECT_EQ(child<QPushButton>(d, "PushButton1")->text(), "OK");
    EXPECT_TRUE(child<QPushButton>(d, "PushButton1")->isDefault());
    EXPECT_EQ(child<QPushButton>(d, "PushButton2")->text(), "CANCEL");
    for (const char* name : {"nrows", "ncols", "ng_x", "ng_y"}) EXPECT_TRUE(field(d, name)->isReadOnly());
}

// The read-only fields use a bold 14-point face: a gutter such as -125.00 must show whole, and
// every label must fit beside its field without running into it.
TEST_F(album_name_dialog, layout_texts_fit_their_fields) {
    get_zaduv_name::read_album_layout = [] {
        return get_zaduv_name::album_layout{"12", "12", "-125.00", "-125.00"};
    };
    get_zaduv_name* d = get_zaduv_name::instance();
    const std::pair<const char*, const char*> rows[] = {
        {"Label4", "nrows"}, {"Label5", "ncols"}, {"Label6", "ng_x"}, {"Label7", "ng_y"}};
    for (auto [label_name, field_name] : rows) {
        QLineEdit* display = field(d, field_name);
        QLabel* label = child<QLabel>(d, label_name);
        const int frame_and_margins = 8;
        EXPECT_LE(display->fontMetrics().horizontalAdvance(display->text()) + frame_and_margins,
                  display->width()) << field_name;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label_name;
        EXPECT_LT(label->geometry().right(), display->geometry().left()) << label_name;
        EXPECT_LE(display->geometry().right(), d->width()) << field_name;
    }
}

TEST_F(album_name_dialog, without_an_album_window_the_layout_reads_empty) {
    get_zaduv_name* d = get_zaduv_name::instance();
    EXPECT_EQ(field(d, "zaduv_name")->text(), "zaduv");
    EXPECT_EQ(field(d, "nrows")->text(), "Auto");
    EXPECT_EQ(field(d, "ncols")->text(), "Auto");
    EXPECT_EQ(field(d, "ng_x")->text(), "");
    EXPECT_EQ(field(d, "ng_y")->text(), "");
}

TEST_F(album_name_dialog, layout_fields_are_copied_at_opening) {
    get_zaduv_name::read_album_layout = [] {
        return get_zaduv_name::album_layout{"3", "", "5.00", ""};
    };
    Module1::user_input = "Smith";
    get_zaduv_name* d = get_zaduv_name::instance();
    EXPECT_EQ(field(d, "zaduv_name")->text(), "Smith");
    EXPECT_EQ(field(d, "nrows")->text(), "3");
    EXPECT_EQ(field(d, "ncols")->text(), "Auto");
    EXPECT_EQ(field(d, "ng_x")->text(), "5.00");
    EXPECT_EQ(field(d, "ng_y")->text(), "");
}

TEST_F(album_name_dialog, ok_joins_the_fields_as_typed) {
    get_zaduv_name* d = get_zaduv_name::instance();
    d->PushButton1_Action();
    EXPECT_EQ(Module1::user_input, "zaduv~~");
    end_dialog(nullptr);

    d = get_zaduv_name::instance();
    EXPECT_EQ(field(d, "zaduv_name")->text(), "zaduv~~") << "the caller's text comes in as it is";
    field(d, "zaduv_name")->setText(" Wedding ");
    QTest::keyClicks(field(d, "order_no"), "A12");
    QTest::keyClicks(field(d, "cust_name"), "Ann ");
    d->PushButton1_Action();
    EXPECT_EQ(Module1::user_input, " Wedding ~A12~Ann ");
}

TEST_F(album_name_dialog, cancel_empties_the_answer_and_the_next_showing_starts_afresh) {
    get_zaduv_name* d = get_zaduv_name::instance();
    QTest::keyClicks(field(d, "order_no"), "99");
    d->PushButton2_Action();
    EXPECT_EQ(Module1::user_input, "");
    end_dialog(nullptr);
    d = get_zaduv_name::instance();
    EXPECT_EQ(field(d, "zaduv_name")->text(), "zaduv");
    EXPECT_EQ(field(d, "order_no")->text(), "");
}

TEST_F(album_name_dialog, unsafe_entries_are_refused_and_the_dialog_stays) {
    const std::pair<const char*, const char*> entries[] = {
        {"zaduv_name", "../x"}, {"zaduv_name", ".."}, {"zaduv_name", ""}, {"zaduv_name", "a:b"},
        {"order_no", "1~2"}, {"cust_name", "a~"}};
    for (auto [name, typed] : entries) {
        scoped_answerer answers;
        Module1::user_input.clear();
        get_zaduv_name* d = get_zaduv_name::instance();
        field(d, name)->setText(typed);
        d->PushButton1_Action();
        EXPECT_EQ(answers.log->messages.size(), 1) << typed;
        EXPECT_EQ(Module1::user_input, "") << typed;
        EXPECT_EQ(get_zaduv_name::instance(), d) << typed;
        end_dialog(d);
    }
}

TEST_F(album_name_dialog, the_refusal_names_the_bad_name) {
    scoped_answerer answers;
    get_zaduv_name* d = get_zaduv_name::instance();
    field(d, "zaduv_name")->setText("2026/Smith");
    d->PushButton1_Action();
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages.front().contains("\"2026/Smith\"")) << answers.log->messages.front().toStdString();
}

TEST_F(album_name_dialog, shown_modally_and_answered) {
    when_dialog_shown("get_zaduv_name", [](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);   // presses neither button
        d->findChild<QLineEdit*>("zaduv_name")->setText("Album");
        d->findChild<QPushButton*>("PushButton1")->click();
    });
    EXPECT_EQ(get_zaduv_name::instance()->exec(), QDialog::Accepted);
    EXPECT_EQ(Module1::user_input, "Album~~");
}

// "OK" leads the tab order; the album name field must still be where typing goes.
TEST_F(album_name_dialog, typing_at_once_replaces_the_album_name) {
    when_dialog_shown("get_zaduv_name", [](QDialog* d) {
        QWidget* focused = d->focusWidget();
        EXPECT_EQ(focused, d->findChild<QLineEdit*>("zaduv_name"));
        if (!focused) return d->reject();
        QTest::keyClicks(focused, "Wedding");
        QTest::keyClick(focused, Qt::Key_Return);  // the default button, "OK"
    });
    get_zaduv_name::instance()->exec();
    EXPECT_EQ(Module1::user_input, "Wedding~~");
}

}  // namespace
