#pragma once
// What a copied, hand-edited or damaged settings folder may hold in place of a settings file:
// entries that are no regular file of their own. The tests run as any user, root too, so a
// file without read permission is no fixture that fails everywhere; these are.
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "common/fifo_watch.h"

enum class unreadable_entry { folder, fifo, dangling_link, link_to_a_file, link_loop };

inline const unreadable_entry every_unreadable_entry[] = {
    unreadable_entry::folder, unreadable_entry::fifo, unreadable_entry::dangling_link,
    unreadable_entry::link_to_a_file, unreadable_entry::link_loop};

inline const char* entry_name(unreadable_entry kind) {
    switch (kind) {
        case unreadable_entry::folder: return "a folder";
        case unreadable_entry::fifo: return "a FIFO";
        case unreadable_entry::dangling_link: return "a link to nothing";
        case unreadable_entry::link_to_a_file: return "a link to a file elsewhere";
        case unreadable_entry::link_loop: return "a link loop";
    }
    return "";
}

// Puts the entry at path, replacing what was there. A link to a file points at "<path>.target"
// holding target_text, which a test can check stays untouched.
inline bool make_link(const QString& target, const QString& path) {
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

inline bool make_unreadable_entry(const QString& path, unreadable_entry kind, const QByteArray& target_text = {}) {
    QFile::remove(path);
    QDir(path).removeRecursively();
    switch (kind) {
        case unreadable_entry::folder: return QDir().mkpath(path);
        case unreadable_entry::fifo: return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        case unreadable_entry::dangling_link: return make_link(path + ".gone", path);
        case unreadable_entry::link_to_a_file: {
            QFile target(path + ".target");
            if (!target.open(QIODevice::WriteOnly) || target.write(target_text) != target_text.size()) return false;
            target.close();
            return make_link(path + ".target", path);
        }
        case unreadable_entry::link_loop: return make_link(path, path);
    }
    return false;
}

// The entry at path for as long as this lives; a FIFO is watched the while, and a test whose
// program read it fails, within seconds, instead of hanging.
class unreadable_entry_at {
public:
    unreadable_entry_at(const QString& path, unreadable_entry kind, const QByteArray& target_text = {})
        : path_(path), made_(make_unreadable_entry(path, kind, target_text)) {
        if (made_ && kind == unreadable_entry::fifo) {
            fifo_ = std::make_unique<fifo_watch>(path);
            made_ = fifo_->holds();
        }
    }
    ~unreadable_entry_at() {
        if (fifo_ && fifo_->was_read()) ADD_FAILURE() << "the program read the FIFO " << path_.toStdString();
    }
    unreadable_entry_at(const unreadable_entry_at&) = delete;
    unreadable_entry_at& operator=(const unreadable_entry_at&) = delete;

    bool made() const { return made_; }

private:
    QString path_;
    bool made_;
    std::unique_ptr<fifo_watch> fifo_;
};
