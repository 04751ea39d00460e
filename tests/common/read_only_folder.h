#pragma once
// A folder nothing can be made in for one test, as a read-only settings folder or medium is. Root
// may write into any folder its mode forbids, so the folder is made immutable where the file
// system allows it, else its mode is taken away. Both are undone with the object.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// Sets or clears the immutable flag, which stops even root from changing, moving or deleting an
// entry; false where the file system or the user cannot.
inline bool set_immutable_flag(const QString& path, bool on) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

class read_only_folder {
public:
    explicit read_only_folder(const QString& path) : path_(QFile::encodeName(path)) {
        if (set_immutable(true)) {
            immutable_ = true;
        } else if (stat(path_.constData(), &saved_) == 0 && chmod(path_.constData(), S_IRUSR | S_IXUSR) == 0) {
            mode_taken_ = true;
        }
    }
    ~read_only_folder() {
        if (immutable_) set_immutable(false);
        if (mode_taken_) chmod(path_.constData(), saved_.st_mode & 07777);
    }
    read_only_folder(const read_only_folder&) = delete;
    read_only_folder& operator=(const read_only_folder&) = delete;

    // False when neither way kept this process from making a file in the folder.
    bool holds() const {
        const QByteArray probe = path_ + "/.probe";
        const int fd = open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return true;
        close(fd);
        unlink(probe.constData());
        return false;
    }

private:
    bool set_immutable(bool on) const { return set_immutable_flag(QFile::decodeName(path_), on); }

    QByteArray path_;
    struct stat saved_{};
    bool immutable_ = false;
    bool mode_taken_ = false;
};
