// zaduv-uninstaller: its window and what "YES" removes from the settings folder.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "uninstaller/uninstall.h"
#include "uninstaller/uninstaller_message.h"

namespace {

void make_file(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

class uninstaller : public ::testing::Test {
protected:
    uninstaller() {
        qputenv("XDG_DATA_HOME", data_home.path().toLocal8Bit());
        previous_ = set_message_shower([this](const QString& text) { messages << text; });
    }
    ~uninstaller() override { set_message_shower(std::move(previous_)); }

    QString settings(const QString& item = {}) const {
        return QDir(data_home.filePath("Vintrel ZADUV")).filePath(item);
    }
    bool exists(const QString& item) const {
        const QFileInfo info(settings(item));
        return info.exists() || info.isSymLink();
    }

    // Presses "YES" on a shown window, with the box ticked or not; true when the window closed.
    bool press_yes(bool ticked) {
        uninstall window;
        window.show();
        window.uninstall_app()->setChecked(ticked);
        window.PushButton1()->click();
        return !window.isVisible();
    }

    QTemporaryDir data_home;
    QTemporaryDir elsewhere;
    QStringList messages;

private:
    message_shower previous_;
};

}  // namespace

TEST_F(uninstaller, opens_with_the_product_name_the_logo_and_the_box_unticked) {
    uninstall window;
    EXPECT_EQ(window.windowTitle(), "Vintrel ZADUV Unistaller - 64 Bit");
    EXPECT_EQ(window.actual_product_name(), "Vintrel ZADUV");
    EXPECT_EQ(window.uninstall_app()->text(), "Uninstall Vintrel ZADUV");
    EXPECT_TRUE(window.uninstall_app()->font().bold());
    EXPECT_FALSE(window.uninstall_app()->isChecked());
    EXPECT_EQ(window.PushButton1()->text(), "YES");
    EXPECT_EQ(window.PushButton2()->text(), "QUIT");
    EXPECT_FALSE(window.Canvas1()->pixmap().isNull());
}

TEST_F(uninstaller, resizing_keeps_the_controls_at_their_place_from_the_top_left) {
    uninstall window;
    window.show();
    const QRect yes = window.PushButton1()->geometry();
    const QRect box = window.uninstall_app()->geometry();
    for (const QSize size : {QSize(900, 700), QSize(120, 90)}) {
        window.resize(size);
        EXPECT_EQ(window.PushButton1()->geometry(), yes);
        EXPECT_EQ(window.uninstall_app()->geometry(), box);
    }
    EXPECT_EQ(window.minimumSize(), QSize(64, 64));
}

TEST_F(uninstaller, quit_closes_without_removing_anything) {
    make_file(settings("pref.txt"));
    uninstall window;
    window.show();
    window.uninstall_app()->setChecked(true);
    window.PushButton2()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(exists("pref.txt"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(uninstaller, unticked_yes_removes_nothing_and_says_nothing) {
    for (const char* item : {"defaults.txt", "crop.txt", "pref.txt", "scripts/a.sts"}) make_file(settings(item));
    EXPECT_TRUE(press_yes(false));
    for (const char* item : {"defaults.txt", "crop.txt", "pref.txt", "scripts/a.sts"}) EXPECT_TRUE(exists(item)) << item;
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(uninstaller, ticked_without_a_settings_folder_says_so) {
    EXPECT_TRUE(press_yes(true));
    EXPECT_EQ(messages, QStringList({"Vintrel ZADUV installation files not found."}));
    EXPECT_FALSE(exists(""));
}

TEST_F(uninstaller, removes_the_four_items_and_then_the_empty_settings_folder) {
    make_file(elsewhere.filePath("target.sts"));
    QDir().mkpath(elsewhere.filePath("target_folder"));
    make_file(elsewhere.filePath("target_folder/kept.sts"));
    for (const char* item : {"defaults.txt", "crop.txt", "pref.txt", "scripts/a.sts", "scripts/.hidden"})
        make_file(settings(item));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("target.sts"), settings("scripts/link.sts")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("target_folder"), settings("scripts/folder_link")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("missing.sts"), settings("scripts/dangling.sts")));

    EXPECT_TRUE(press_yes(true));
    EXPECT_FALSE(exists(""));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("target.sts")));  // links go, their targets stay
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("target_folder/kept.sts")));
    EXPECT_EQ(messages, QStringList({"Vintrel ZADUV Uninstalled."}));
}

TEST_F(uninstaller, leaves_everything_else_and_so_the_settings_folder) {
    const QStringList removed = {"defaults.txt", "crop.txt", "pref.txt", "scripts/a.sts"};
    const QStringList kept = {"zaduv_format.txt", "opa_pref.txt", "start_pdfo.pdf", "default_jpegs/front.jpg",
                              "notes.txt"};
    for (const QString& item : removed + kept) make_file(settings(item));

    EXPECT_TRUE(press_yes(true));
    for (const QString& item : removed) EXPECT_FALSE(exists(item)) << item.toStdString();
    EXPECT_FALSE(exists("scripts"));
    for (const QString& item : kept) EXPECT_TRUE(exists(item)) << item.toStdString();
    EXPECT_EQ(messages, QStringList({"Vintrel ZADUV Uninstalled."}));
}

TEST_F(uninstaller, a_scripts_sub_folder_with_content_keeps_scripts_and_the_settings_folder) {
    for (const char* item : {"pref.txt", "scripts/a.sts", "scripts/sub/b.sts"}) make_file(settings(item));
    QDir().mkpath(settings("scripts/empty_sub"));

    EXPECT_TRUE(press_yes(true));
    EXPECT_FALSE(exists("pref.txt"));
    EXPECT_FALSE(exists("scripts/a.sts"));
    EXPECT_FALSE(exists("scripts/empty_sub"));  // an empty sub-folder goes
    EXPECT_TRUE(exists("scripts/sub/b.sts"));   // sub-folders are not descended into
    EXPECT_EQ(messages, QStringList({"Vintrel ZADUV Uninstalled."}));
}

TEST_F(uninstaller, passes_over_the_items_that_are_not_there) {
    make_file(settings("crop.txt"));
    EXPECT_TRUE(press_yes(true));
    EXPECT_FALSE(exists(""));
    EXPECT_EQ(messages, QStringList({"Vintrel ZADUV Uninstalled."}));
}
