#pragma once
// The faces of a per-face album written on threads of their own while the next are drawn: each
// face is a document of its own, and writing it (its file made, the pictures' bytes copied in,
// the file synced) costs more than drawing it. A few are written at a time; each is handed back
// once written, in the order they were begun, on the thread that began them.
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
    // `written` may throw: the writes still in flight are then waited for when this object goes.
    explicit album_face_writes(std::function<void(const written_face&)> written);
    ~album_face_writes();  // waits for the writes in flight, handing none back: the job stops
    album_face_writes(const album_face_writes&) = delete;
    album_face_writes& operator=(const album_face_writes&) = delete;

    // Begins writing `document`, once the oldest writes are handed back where as many as there
    // are threads are in flight, or one of them writes `path`.
    void write(const QString& path, QStringList pages, finished_pdf document);
    // Every write in flight handed back, oldest first.
    void finish();

private:
    struct in_flight {
        QString path;
        QStringList pages;
        QFuture<QString> problem;
    };
    void hand_back_oldest();

    std::function<void(const written_face&)> written_;
    QThreadPool threads_;
    std::deque<in_flight> writes_;
};
