/*
 * Tracks finished files with the pages in each, and merges those pages into a printed list.
 * Removing and copying act on the file added last.
 */
#include "zaduv/writer/album_completed_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shared/copy_replacing.h"
#include "zaduv/writer/album_page_order.h"

void album_completed_files::add(const QString& path, QStringList pages) {
    paths_.removeAll(path);
    paths_ << path;
    // A path added again drops its earlier pages, so only the newest set counts.
    std::erase_if(pages_in_files_, [&](const auto& file) { return file.first == path; });
    pages_in_files_.emplace_back(path, std::move(pages));
    last_ = path;
}

void album_completed_files::remove_last() {
    QFile::remove(last_);
    paths_.removeAll(last_);
    last_.clear();
}

// Returns an empty text on success, otherwise the message with the reason.
QString album_completed_files::copy_last_to(const QString& print_folder) const {
    const QString target = QDir(print_folder).filePath(QFileInfo(last_).fileName());
    if (const QString reason = copy_replacing(last_, target); !reason.isEmpty())
        return QStringLiteral("Unable to copy ") + last_ + QStringLiteral(" to ") + print_folder + '\n' + reason;
    return {};
}

QStringList album_completed_files::printed_pages(QStringList printed) const {
    for (const auto& [path, pages] : pages_in_files_)
        if (paths_.contains(path)) record_printed(pages, printed);
    return printed;
}
