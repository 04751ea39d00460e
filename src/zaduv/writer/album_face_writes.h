#pragma once
// The faces of a per-face album written on threads of their own while the next are drawn: each
// face is a document of its own, and writing it (its file made, the pictures' bytes copied in)
// and syncing it to the disk cost more than drawing it. A few are written at a time; each is
// handed back once written, in the order they were begun, on the thread that began them, and
// synced on other threads meanwhile: a sync mostly waits for the disk, which the next writes need not.
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <deque>
#include <functional>

#include "pdf/pdf_engine.h"

class album_face_writes {
public:
    struct written_face {
        QString path;
        QStringList pages;  // the album's pages on it
        QString problem;    // why it could not be written; empty once it is
    };
    // `written` may throw: the writes still in flight are then waited for when this object goes. It
    // is told once more of a face that could not be synced, with the reason.
    explicit album_face_writes(std::function<void(const written_face&)> written);
    ~album_face_writes();  // waits for the writes and syncs in flight, handing none back: the job stops
    album_face_writes(const album_face_writes&) = delete;
    album_face_writes& operator=(const album_face_writes&) = delete;

    // Begins writing `document`, once the oldest writes are handed back where as many as there
    // are threads are in flight, or one of them writes `path`; once it is written, `sync` puts it
    // on the disk and says why it could not, empty once it did.
    void write(const QString& path, QStringList pages, finished_pdf document, std::function<QString()> sync);
    // Every write in flight handed back, oldest first, and every face synced.
    void finish();

private:
    struct in_flight {
        QString path;
        QStringList pages;
        QFuture<QString> problem;
        QFuture<QString> sync_problem;
    };
    void hand_back_oldest();

    std::function<void(const written_face&)> written_;
    QThreadPool threads_;
    QThreadPool syncs_;
    std::deque<in_flight> writes_;
    std::deque<in_flight> syncing_;  // handed back, oldest first
};
