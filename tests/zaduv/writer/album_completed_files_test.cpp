/*
 * Checks the list of finished files kept in memory, and that removing its last entry also deletes
 * that file from disk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/qt_print.h"

#include "zaduv/writer/album_completed_files.h"

namespace {

TEST(album_completed_files, a_file_written_again_counts_once_with_the_pages_it_holds_now) {
    album_completed_files files;
    files.add("a.pdf", {"1", "2"});
    files.add("b.pdf", {"3"});
    // Adding a known path drops its earlier entry and pages and puts it at the end, so it becomes
    // the last file.
    files.add("a.pdf", {"4"});
    EXPECT_EQ(files.paths(), QStringList({"b.pdf", "a.pdf"}));
    EXPECT_EQ(files.last(), "a.pdf");
    // The pages passed in come first, then each file's in list order.
    EXPECT_EQ(files.printed_pages({"9"}), QStringList({"9", "3", "4"}));
}

TEST(album_completed_files, the_last_file_removed_leaves_the_disk_and_the_memory) {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.pdf"), second = dir.filePath("second.pdf");
    // The files must really exist, as their deletion is checked below.
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    album_completed_files files;
    files.add(first, {"1"});
    files.add(second, {"2"});
    files.remove_last();
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(files.paths(), QStringList({first}));
    EXPECT_EQ(files.printed_pages({}), QStringList({"1"}));
}

}  // namespace
