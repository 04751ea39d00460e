#pragma once
// A folder mounted through FUSE for one test, as network shares and cloud drives are mounted: a
// pass-through (bindfs) of a folder of the test's onto another, unmounted with the object. Such a
// folder makes no unnamed files and takes no rename that keeps its target. Where it cannot be
// mounted (no /dev/fuse, no bindfs, no right to mount), why_not() says so for the test's skip.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

class fuse_folder {
public:
    // `backing` holds the files; `mount_point`, an empty folder made here, shows them through FUSE.
    fuse_folder(const QString& backing, const QString& mount_point) : mount_point_(mount_point) {
        QDir().mkpath(backing);
        QDir().mkpath(mount_point);
        if (!QFileInfo::exists("/dev/fuse")) {
            why_not_ = "this machine has no /dev/fuse";
            return;
        }
        const QString bindfs = QStandardPaths::findExecutable("bindfs");
        if (bindfs.isEmpty()) {
            why_not_ = "bindfs is not installed";
            return;
        }
        QProcess mount;
        mount.start(bindfs, {"--no-allow-other", backing, mount_point});
        if (!mount.waitForFinished(-1) || mount.exitCode() != 0) {
            why_not_ = "bindfs could not mount a folder here: " + QString::fromLocal8Bit(mount.readAllStandardError());
            return;
        }
        mounted_ = true;
    }
    ~fuse_folder() {
        if (mounted_) QProcess::execute("fusermount3", {"-u", "-z", mount_point_});
    }
    fuse_folder(const fuse_folder&) = delete;
    fuse_folder& operator=(const fuse_folder&) = delete;

    // Empty once mounted.
    const QString& why_not() const { return why_not_; }

private:
    QString mount_point_;
    QString why_not_;
    bool mounted_ = false;
};
