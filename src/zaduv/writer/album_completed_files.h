#pragma once
// The PDF files an album job has completed, each with the selected pages it holds: what the job
// reports as written, what it copies to the print folder and what the printed-pages memory
// records when it ends.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class album_completed_files {
public:
    // A name written again replaces its file: it is counted, and holds its pages, once.
    void add(const QString& path, QStringList pages);
    // The cancel came between two files: the one finished last goes, as the job stopped.
    void remove_last();

    const QStringList& paths() const { return paths_; }  // by when last written
    const QString& last() const { return last_; }         // empty: none yet

    // Why the copy of the last file into `print_folder` failed; empty when it is done.
    QString copy_last_to(const QString& print_folder) const;
    // The memory `printed` as the job leaves it: with the pages of the files still on disk.
    QStringList printed_pages(QStringList printed) const;

private:
    QStringList paths_;
    std::vector<std::pair<QString, QStringList>> pages_in_files_;
    QString last_;
};
