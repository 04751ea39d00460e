/*
 * Exercises the deletion of folder trees and the output folders that jobs write into, on real
 * files in a temporary folder. The folder_tree fixture builds the trees and records the questions
 * and messages raised, so a test can check both what is left on disk and what the user was told.
 * Module1 keeps its listing in the shared lists mf (files and links) and md (folders), which stay
 * filled after a deletion and are read here. protected_tree adds folders without write permission,
 * and the last tests cover staged folders and file_inside.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unistd.h>

#include "common/recording_answerer.h"
#include "common/staging_run.h"
#include "shared/module1.h"
#include "shared/output_folder.h"

namespace {

// A temporary folder with the tree "out" to delete and the folder "outside" beside it.
class folder_tree : public ::testing::Test {
protected:
    QTemporaryDir root;
    // Takes the place of the user: log->answers holds the replies to give, while log->questions
    // and log->messages collect what was asked and told.
    scoped_answerer answers;

    QString path(const QString& relative) const { return root.filePath(relative); }
    QFileInfo info(const QString& relative) const { return QFileInfo(path(relative)); }
    // QFileInfo::exists follows a link and says false when its target is missing, so the second
    // test is what finds a broken link such as out/broken.
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)) || info(relative).isSymLink(); }

    void make_folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    // An ASSERT in a helper leaves only the helper, not the test that called it; the failure is
    // recorded and the test runs on.
    void make_file(const QString& relative) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The target is stored as an absolute path and need not exist, which is how a broken link is
    // made.
    void make_link(const QString& target, const QString& relative) {
        ASSERT_TRUE(QFile::link(path(target), path(relative)));
    }

    // The step a job takes before its first file: the question when the folder is there, then the
    // folder made new.
    static output_folder asked_and_replaced(const QFileInfo& folder) {
        // A "No" returns here, before replace_output_folder is reached, so nothing on disk has
        // been touched and there is no problem text.
        if (!output_folder_may_be_replaced(folder, "the JPEGs")) return {folder_outcome::kept, {}};
        return replace_output_folder(folder);
    }

    // Sorted, so a comparison does not depend on the order in which the system lists a folder.
    // Duplicates are kept, which lets a test see an entry listed twice.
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
    // Both lists still hold what was found although the entries are gone from disk, and they hold
    // nothing besides this tree.
    EXPECT_EQ(names(Module1::mf), QStringList({".hidden", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(names(Module1::md), QStringList({".cache", "out", "s"}));
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(folder_tree, lists_every_folder_before_the_folders_inside_it) {
    make_file("out/a.jpg");
    make_file("out/s/c.jpg");
    make_file("out/s/t/e.jpg");
    make_folder("out/u");
    // The lists belong to Module1 and not to the fixture, and get_folder_list appends to them, so
    // anything an earlier listing left would upset the counts below.
    Module1::mf.clear();
    Module1::md.clear();
    Module1::get_folder_list(info("out"));
    // The four are out, s, t and u. With each parent ahead of its children, a walk from the back
    // of the list meets a folder only after those inside it.
    ASSERT_EQ(Module1::md.size(), 4);
    EXPECT_EQ(Module1::md[0].absoluteFilePath(), info("out").absoluteFilePath());
    // Starts at 1 because the parent of out, the temporary folder itself, is not part of the
    // listing.
    for (qsizetype i = 1; i < Module1::md.size(); ++i) {
        const QString parent = Module1::md[i].absolutePath();
        const auto before = Module1::md.mid(0, i);
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const QFileInfo& f) {
            return f.absoluteFilePath() == parent;
        })) << Module1::md[i].fileName().toStdString();
    }
    // A second listing appends rather than starting afresh.
    Module1::get_folder_list(info("out/s/t"));
    // The four from before and t once more; its file e.jpg likewise stands twice in mf.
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
    // A link to a folder is listed among the files, as a single entry to remove. keep.jpg and
    // keep2.jpg are missing from the list, which shows that the listing did not go through the
    // link.
    EXPECT_EQ(names(Module1::mf), QStringList({"a.jpg", "broken", "to_file", "to_folder"}));
}

// A plain file, a missing path and a link to a folder all get the same message, and nothing is
// deleted. The link is refused even though its target is a folder.
TEST_F(folder_tree, something_that_is_not_a_folder_is_refused) {
    make_file("plain.jpg");
    make_file("outside/keep.jpg");
    make_link("outside", "link_to_folder");
    const char* refused[] = {"plain.jpg", "missing", "link_to_folder"};
    for (const char* name : refused) {
        // Emptied in each round, so the comparison below sees just the message of this one
        // refusal.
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
    // QFileInfo remembers what it looked up, so this call leaves "missing" stored in out.
    // del_folder has to look at the disk again, or it would refuse the folder made on the next
    // line.
    EXPECT_FALSE(out.exists());
    make_file("out/a.jpg");
    EXPECT_TRUE(Module1::del_folder(out));
    EXPECT_FALSE(exists("out"));
}

// ---- The output-folder step ----------------------------------------------------------

struct output_case {
    const char* why;
    const char* existing;  // made before the step: "" nothing, "folder" a folder with a file, "file" a file
    // The reply waiting in case the question comes; where asked is false it is never used.
    bool answer;
    folder_outcome outcome;
    const char* problem_reason;  // the line under "Unable to delete <folder>"; null for none
    bool asked;
    bool old_file_stays;
};

const output_case output_cases[] = {
    {"missing: created without a question", "", true, folder_outcome::ready, nullptr, false, false},
    {"existing, Yes: emptied", "folder", true, folder_outcome::ready, nullptr, true, false},
    {"existing, No: kept as it was", "folder", false, folder_outcome::kept, nullptr, true, true},
    {"a file in the way: one problem, no message", "file", true, folder_outcome::failed, "Not a Directory", true, true},
};

TEST_F(folder_tree, the_output_folder_step_asks_deletes_and_creates) {
    for (const output_case& c : output_cases) {
        // One call removes a folder left by the case before, the other a plain file of that name,
        // so each case starts with nothing in place.
        QDir(path("New_Jpegs")).removeRecursively();
        QFile::remove(path("New_Jpegs"));
        const QString existing(c.existing);
        if (existing == "folder") make_file("New_Jpegs/old.jpg");
        if (existing == "file") make_file("New_Jpegs");
        answers.log->questions.clear();
        answers.log->answers = {c.answer};
        const QString shown = QDir::toNativeSeparators(path("New_Jpegs"));

        const output_folder folder = asked_and_replaced(info("New_Jpegs"));
        EXPECT_EQ(folder.outcome, c.outcome) << c.why;
        // The problem is two lines, the folder in the system's notation and then the reason. It
        // comes back in the result instead of being shown, which is why the messages must stay
        // empty.
        EXPECT_EQ(folder.problem, c.problem_reason ? "Unable to delete " + shown + "\n" + c.problem_reason : QString())
            << c.why;
        EXPECT_EQ(answers.log->questions, c.asked ? QStringList{"Over write " + shown + " ?"} : QStringList()) << c.why;
        EXPECT_TRUE(answers.log->messages.isEmpty()) << c.why;
        // The old file is either old.jpg inside the folder or, in the last case, the plain file
        // that bears the folder's own name.
        EXPECT_EQ(exists("New_Jpegs/old.jpg") || info("New_Jpegs").isFile(), c.old_file_stays) << c.why;
        if (c.outcome == folder_outcome::ready) EXPECT_TRUE(QDir(path("New_Jpegs")).isEmpty()) << c.why;
    }
}

// A job that asks before it begins anything: the question alone first, the folder replaced later
// without a second question.
TEST_F(folder_tree, the_output_folder_question_comes_apart_from_the_replacement) {
    // No folder there means no question, which the caller sees as an empty optional and not as an
    // empty text.
    EXPECT_EQ(output_folder_question(info("Split_Jpegs")), std::nullopt);
    make_file("Split_Jpegs/Page_1.jpg");
    const QString shown = QDir::toNativeSeparators(path("Split_Jpegs"));
    EXPECT_EQ(output_folder_question(info("Split_Jpegs")), "Over write " + shown + " ?");
    EXPECT_TRUE(exists("Split_Jpegs/Page_1.jpg"));  // asking touches nothing

    const output_folder folder = replace_output_folder(info("Split_Jpegs"));
    EXPECT_EQ(folder.outcome, folder_outcome::ready);
    EXPECT_TRUE(QDir(path("Split_Jpegs")).isEmpty());
    // replace_output_folder never asks by itself, so a caller must have put the question before
    // calling it.
    EXPECT_TRUE(answers.log->questions.isEmpty());
}

TEST_F(folder_tree, a_folder_that_cannot_be_made_gives_the_systems_reason) {
    make_file("plain.jpg");
    // plain.jpg is a file, so no folder can be made below it. Nothing exists at the full path
    // either, so the step goes straight to creating.
    const output_folder folder = asked_and_replaced(info("plain.jpg/New_Jpegs"));
    EXPECT_EQ(folder.outcome, folder_outcome::failed);
    // Only the beginning is compared, because the line after it is the system's own wording.
    EXPECT_TRUE(folder.problem.startsWith("Unable to create " + QDir::toNativeSeparators(path("plain.jpg/New_Jpegs")) +
                                          "\n"))
        << folder.problem.toStdString();
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

// A folder without write permission keeps its entries. Root ignores permissions, so as
// root the deletion runs with the effective user "nobody", who owns the tree.
class protected_tree : public folder_tree {
protected:
    static constexpr uid_t nobody = 65534;

    // Gives the owner write permission back before the fixture's members are destroyed; otherwise
    // the temporary folder could not remove what lies in a locked one.
    void TearDown() override {
        for (const QString& folder : locked_) QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Without write permission on a folder its entries can be listed but not removed, nor can new
    // ones be made. Fill the folder first and lock it last.
    void lock(const QString& relative) {
        locked_ << path(relative);
        ASSERT_TRUE(QFile::setPermissions(path(relative), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                              QFile::ExeOther));
    }

    // Runs act as an ordinary user, who owns the tree; false when this machine cannot provide one.
    bool as_ordinary_user(const std::function<void()>& act) {
        // An ordinary user already owns the files the test has made, so nothing has to be
        // switched.
        if (geteuid() != 0) {
            act();
            return true;
        }
        const std::filesystem::path tree(root.path().toStdString());
        // lchown changes a link itself and not its target, so nothing outside the tree changes
        // hands. The top folder needs its own call because the iterator yields just the entries
        // below it.
        if (lchown(tree.c_str(), nobody, nobody) != 0) return false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
            if (lchown(entry.path().c_str(), nobody, nobody) != 0) return false;
        }
        // Only the effective user changes; the real one stays root, which is what allows the way
        // back below.
        if (seteuid(nobody) != 0) return false;
        // AT_EACCESS asks for the effective user, where the plain check would answer for root. A
        // folder above the tree may be closed to nobody, and then act is not run and the caller
        // skips its test.
        const bool reachable = faccessat(AT_FDCWD, tree.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
        if (reachable) act();
        if (seteuid(0) != 0) std::abort();  // the rest of the run needs its own user back
        return reachable;
    }

    // The deletion as an ordinary user; false when this machine cannot provide one.
    bool del_folder_as_ordinary_user(const QString& relative, bool& result) {
        // When this returns false, result may not have been written, so callers must look at the
        // return value first.
        return as_ordinary_user([&] { result = Module1::del_folder(info(relative)); });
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
    // Starts as true so that the false expected below can only come from del_folder.
    bool result = true;
    if (!del_folder_as_ordinary_user("out", result)) GTEST_SKIP() << "no ordinary user to delete as";
    EXPECT_FALSE(result);
    EXPECT_EQ(answers.log->messages, QStringList({"Aborting process. Unable to delete x.jpg"}));
    // Files go from the last listed to the first: those listed after x.jpg are gone, the rest stay.
    const auto stuck = std::find_if(Module1::mf.begin(), Module1::mf.end(),
                                    [](const QFileInfo& f) { return f.fileName() == QLatin1String("x.jpg"); });
    ASSERT_NE(stuck, Module1::mf.end());
    for (auto it = Module1::mf.begin(); it != Module1::mf.end(); ++it) {
        // Holds for whatever order the system listed. With the list a, x, b, c the files c and b
        // are gone while a and x remain; with x first, x alone remains.
        EXPECT_EQ(QFileInfo::exists(it->absoluteFilePath()), it <= stuck) << it->fileName().toStdString();
    }
    EXPECT_TRUE(exists("out/locked"));
    EXPECT_TRUE(exists("out"));
}

// The worker's deletion tells nothing itself: it returns the entry and the system's reason.
TEST_F(protected_tree, the_quiet_deletion_returns_the_entry_and_the_reason) {
    make_file("out/locked/x.jpg");
    lock("out/locked");
    std::optional<QString> failure;
    if (!as_ordinary_user([&] { failure = Module1::delete_folder_tree(info("out")); }))
        GTEST_SKIP() << "no ordinary user to delete as";
    ASSERT_TRUE(failure.has_value());
    // The reason is built from the error code rather than written out, so the test follows the
    // system's wording.
    EXPECT_EQ(*failure, QStringLiteral("x.jpg: ") + QString::fromStdString(std::make_error_code(std::errc::permission_denied).message()));
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_TRUE(exists("out/locked/x.jpg"));
}

TEST_F(protected_tree, a_folder_that_cannot_be_deleted_stops_the_deletion) {
    make_file("out/a.jpg");
    make_folder("out/locked/inner");
    // Locked only after inner was made inside it. inner is empty, so what stops its removal is its
    // parent's missing write permission, not its contents.
    lock("out/locked");
    bool result = true;
    if (!del_folder_as_ordinary_user("out", result)) GTEST_SKIP() << "no ordinary user to delete as";
    EXPECT_FALSE(result);
    EXPECT_EQ(answers.log->messages, QStringList({"Aborting process. Unable to delete inner"}));
    EXPECT_FALSE(exists("out/a.jpg"));  // files go before any folder
    EXPECT_TRUE(exists("out/locked/inner"));
    EXPECT_TRUE(exists("out"));
}

// ---- The staged output folder --------------------------------------------------------

// The hidden folder a crashed run left is deleted by the next run for its own folder, and by no
// run for another, even one whose name is so long that its hidden folders are cut to the same name.
TEST_F(folder_tree, a_crashed_runs_hidden_folder_goes_only_with_a_run_for_its_own_folder) {
    // With a NAME_MAX of 255 both names are 254 characters long and differ in the last one only.
    // That leaves a single character for whatever a hidden folder's name adds, so the part that
    // tells them apart is cut off.
    const QString long_a = QString("a").repeated(NAME_MAX - 1);
    const QString long_b = QString("a").repeated(NAME_MAX - 2) + "b";
    struct Case { const char* why; QString crashed_for, run_for; bool deleted; };
    const Case cases[] = {
        {"its own folder", "New_Jpegs", "New_Jpegs", true},
        {"a folder of a shorter name", "New_Jpegs", "New", false},
        {"a folder of a longer name", "New", "New_Jpegs", false},
        {"its own long name", long_a, long_a, true},
        {"a long name cut alike", long_a, long_b, false},
    };
    for (const Case& c : cases) {
        const QString crashed = crashed_staging_run(path(c.crashed_for));
        ASSERT_FALSE(crashed.isEmpty()) << c.why;
        {
            // Constructing the object is the only step between the crash and the check, so a
            // leftover that has gone was deleted by the constructor. The check stands inside the
            // block, while this run is still under way.
            const staged_output_folder run(info(c.run_for));
            ASSERT_TRUE(run.problem().isEmpty()) << c.why;
            EXPECT_EQ(QFileInfo::exists(crashed + "/page_1.jpg"), !c.deleted) << c.why;
        }
        // Clears a leftover the run was right to spare, so the next case does not meet it.
        QDir(crashed).removeRecursively();
        EXPECT_TRUE(QDir(root.path()).isEmpty()) << c.why;
    }
}

// A hidden folder that another job is still writing, in another program or in this one, is left
// alone by a run for the same folder.
TEST_F(folder_tree, a_hidden_folder_another_job_is_writing_is_left_alone) {
    const running_staging_run other_program(path("New_Jpegs"));
    ASSERT_FALSE(other_program.path().isEmpty());
    const staged_output_folder this_program(info("New_Jpegs"));
    ASSERT_TRUE(this_program.problem().isEmpty());
    // Puts a file into this job's folder, so the check further down would notice if the next run
    // emptied it.
    ASSERT_TRUE(QFile(this_program.path() + "/page_1.jpg").open(QIODevice::WriteOnly));
    const staged_output_folder next(info("New_Jpegs"));
    ASSERT_TRUE(next.problem().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(other_program.path() + "/page_1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(this_program.path() + "/page_1.jpg"));
    // One hidden folder for each of the three jobs. New_Jpegs itself would be counted too, so this
    // also shows that it has not been made yet.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

TEST(file_inside, finds_a_picture_anywhere_below_the_folder_even_through_a_link) {
    QTemporaryDir root;
    const QString folder = root.filePath("Split_Jpegs");
    QDir(root.path()).mkpath("Split_Jpegs/deeper");
    // Its path begins with the whole path of Split_Jpegs, so comparing the bare beginnings of
    // paths would wrongly count its pictures as inside.
    QDir(root.path()).mkdir("Split_Jpegs2");
    QFile::link(folder, root.filePath("pages"));
    struct row {
        const char* name;
        QString file;
        bool inside;
    };
    const row rows[] = {
        {"in the folder", folder + "/Page_1.jpg", true},
        {"in a folder below", folder + "/deeper/Page_2.jpg", true},
        {"through a link to the folder", root.filePath("pages/Page_3.jpg"), true},
        {"in a folder whose name begins alike", root.filePath("Split_Jpegs2/Page_1.jpg"), false},
        {"beside the folder", root.filePath("Page_1.jpg"), false},
        {"a blank page's empty entry", QString(), false},
    };
    for (const row& r : rows) {
        // Each file is made on disk first. The one named through the link really lands in
        // Split_Jpegs, though its path does not say so.
        if (!r.file.isEmpty()) QFile(r.file).open(QIODevice::WriteOnly);
        EXPECT_EQ(file_inside(folder, {r.file}).has_value(), r.inside) << r.name;
    }
}

}  // namespace
