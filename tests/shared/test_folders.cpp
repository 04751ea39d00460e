#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "common/recording_answerer.h"
#include "shared/module1.h"

namespace {

// A temporary folder with the tree "out" to delete and the folder "outside" beside it.
class folder_tree : public ::testing::Test {
protected:
    QTemporaryDir root;
    scoped_answerer answers;

    QString path(const QString& relative) const { return root.filePath(relative); }
    QFileInfo info(const QString& relative) const { return QFileInfo(path(relative)); }
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)) || info(relative).isSymLink(); }

    void make_folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    void make_file(const QString& relative) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    void make_link(const QString& target, const QString& relative) {
        ASSERT_TRUE(QFile::link(path(target), path(relative)));
    }

    static QStringList names(const QList<QFileInfo>& entries) {
        QStringList list;
        for (const QFileInfo& entry : entries) list << entry.fileName();
        list.sort();
        return list;
    }
};

TEST_F(folder_tree, deletes_the_whole_tree_hidden_entries_included) {
    make_file("out/a.jpg");
    make_file("out/b.jpg");
    make_file("out/s/c.jpg");
    make_file("out/.hidden");
    make_file("out/s/.cache/d.jpg");
    EXPECT_TRUE(Module1::del_folder(info("out")));
    EXPECT_FALSE(exists("out"));
    EXPECT_EQ(names(Module1::mf), QStringList({".hidden", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(names(Module1::md), QStringList({".cache", "out", "s"}));
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(folder_tree, lists_every_folder_before_the_folders_inside_it) {
    make_file("out/a.jpg");
    make_file("out/s/c.jpg");
    make_file("out/s/t/e.jpg");
    make_folder("out/u");
    Module1::mf.clear();
    Module1::md.clear();
    Module1::get_folder_list(info("out"));
    ASSERT_EQ(Module1::md.size(), 4);
    EXPECT_EQ(Module1::md[0].absoluteFilePath(), info("out").absoluteFilePath());
    for (qsizetype i = 1; i < Module1::md.size(); ++i) {
        const QString parent = Module1::md[i].absolutePath();
        const auto before = Module1::md.mid(0, i);
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const QFileInfo& f) {
            return f.absoluteFilePath() == parent;
        })) << Module1::md[i].fileName().toStdString();
    }
    // A second listing appends rather than starting afresh.
    Module1::get_folder_list(info("out/s/t"));
    EXPECT_EQ(Module1::md.size(), 5);
    EXPECT_EQ(names(Module1::mf), QStringList({"a.jpg", "c.jpg", "e.jpg", "e.jpg"}));
}

TEST_F(folder_tree, an_empty_folder_is_deleted) {
    make_folder("out");
    EXPECT_TRUE(Module1::del_folder(info("out")));
    EXPECT_FALSE(exists("out"));
}

TEST_F(folder_tree, links_are_deleted_never_followed) {
    make_file("outside/keep.jpg");
    make_file("outside/deeper/keep2.jpg");
    make_file("out/a.jpg");
    make_link("outside", "out/to_folder");
    make_link("outside/keep.jpg", "out/to_file");
    make_link("nowhere", "out/broken");
    EXPECT_TRUE(Module1::del_folder(info("out")));
    EXPECT_FALSE(exists("out"));
    EXPECT_TRUE(exists("outside/keep.jpg"));
    EXPECT_TRUE(exists("outside/deeper/keep2.jpg"));
    EXPECT_EQ(names(Module1::mf), QStringList({"a.jpg", "broken", "to_file", "to_folder"}));
}

TEST_F(folder_tree, something_that_is_not_a_folder_is_refused) {
    make_file("plain.jpg");
    make_file("outside/keep.jpg");
    make_link("outside", "link_to_folder");
    const char* refused[] = {"plain.jpg", "missing", "link_to_folder"};
    for (const char* name : refused) {
        answers.log->messages.clear();
        EXPECT_FALSE(Module1::del_folder(info(name))) << name;
        EXPECT_EQ(answers.log->messages, QStringList({"Not a Directory"})) << name;
    }
    EXPECT_TRUE(exists("plain.jpg"));
    EXPECT_TRUE(exists("link_to_folder"));
    EXPECT_TRUE(exists("outside/keep.jpg"));
}

TEST_F(folder_tree, a_folder_created_after_its_reference_is_found) {
    const QFileInfo out = info("out");
    EXPECT_FALSE(out.exists());
    make_file("out/a.jpg");
    EXPECT_TRUE(Module1::del_folder(out));
    EXPECT_FALSE(exists("out"));
}

// A folder without write permission keeps its entries. Root ignores permissions, so as
// root the deletion runs with the effective user "nobody", who owns the tree.
class protected_tree : public folder_tree {
protected:
    static constexpr uid_t nobody = 65534;

    void TearDown() override {
        for (const QString& folder : locked_) QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void lock(const QString& relative) {
        locked_ << path(relative);
        ASSERT_TRUE(QFile::setPermissions(path(relative), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                              QFile::ExeOther));
    }

    // The deletion as an ordinary user; false when this machine cannot provide one.
    bool del_folder_as_ordinary_user(const QString& relative, bool& result) {
        if (geteuid() != 0) {
            result = Module1::del_folder(info(relative));
            return true;
        }
        const std::filesystem::path tree(root.path().toStdString());
        if (lchown(tree.c_str(), nobody, nobody) != 0) return false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
            if (lchown(entry.path().c_str(), nobody, nobody) != 0) return false;
        }
        if (seteuid(nobody) != 0) return false;
        const bool reachable = faccessat(AT_FDCWD, tree.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
        if (reachable) result = Module1::del_folder(info(relative));
        if (seteuid(0) != 0) std::abort();  // the rest of the run needs its own user back
        return reachable;
    }

private:
    QStringList locked_;
};

TEST_F(protected_tree, a_file_that_cannot_be_deleted_stops_the_deletion) {
    make_file("out/a.jpg");
    make_file("out/b.jpg");
    make_file("out/locked/x.jpg");
    make_file("out/c.jpg");
    lock("out/locked");
    bool result = true;
    if (!del_folder_as_ordinary_user("out", result)) GTEST_SKIP() << "no ordinary user to delete as";
    EXPECT_FALSE(result);
    EXPECT_EQ(answers.log->messages, QStringList({"Aborting process. Unable to delete x.jpg"}));
    // Files go from the last listed to the first: those listed after x.jpg are gone, the rest stay.
    const auto stuck = std::find_if(Module1::mf.begin(), Module1::mf.end(),
                                    [](const QFileInfo& f) { return f.fileName() == QLatin1String("x.jpg"); });
    ASSERT_NE(stuck, Module1::mf.end());
    for (auto it = Module1::mf.begin(); it != Module1::mf.end(); ++it) {
        EXPECT_EQ(QFileInfo::exists(it->absoluteFilePath()), it <= stuck) << it->fileName().toStdString();
    }
    EXPECT_TRUE(exists("out/locked"));
    EXPECT_TRUE(exists("out"));
}

TEST_F(protected_tree, a_folder_that_cannot_be_deleted_stops_the_deletion) {
    make_file("out/a.jpg");
    make_folder("out/locked/inner");
    lock("out/locked");
    bool result = true;
    if (!del_folder_as_ordinary_user("out", result)) GTEST_SKIP() << "no ordinary user to delete as";
    EXPECT_FALSE(result);
    EXPECT_EQ(answers.log->messages, QStringList({"Aborting process. Unable to delete inner"}));
    EXPECT_FALSE(exists("out/a.jpg"));  // files go before any folder
    EXPECT_TRUE(exists("out/locked/inner"));
    EXPECT_TRUE(exists("out"));
}

}  // namespace
