#include "zaduv/writer/album_face_writes.h"

#include <sys/resource.h>

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>

namespace {

// Writes go on while the last faces are drawn and synced; each holds a few files open, which a
// low open-file limit allows for few.
int writing_threads() {
    int most = 8;
    if (rlimit limit{}; ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        most = static_cast<int>(std::min<rlim_t>(most, limit.rlim_cur / 16));
    return std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, std::max(most, 1));
}

}  // namespace

album_face_writes::album_face_writes(std::function<void(const written_face&)> written) : written_(std::move(written)) {
    threads_.setMaxThreadCount(writing_threads());
    // As many syncs at a time: the disk takes their files together.
    syncs_.setMaxThreadCount(threads_.maxThreadCount());
}

// A sync begins as its write ends: every write over, no sync is still to begin.
album_face_writes::~album_face_writes() {
    threads_.waitForDone();
    syncs_.waitForDone();
}

void album_face_writes::write(const QString& path, QStringList pages, finished_pdf document,
                              std::function<QString()> sync) {
    const auto writes_path = [&] {
        return std::any_of(writes_.begin(), writes_.end(), [&](const in_flight& write) { return write.path == path; });
    };
    while (writes_.size() >= static_cast<std::size_t>(threads_.maxThreadCount()) || writes_path()) hand_back_oldest();
    auto taken = std::make_shared<finished_pdf>(std::move(document));
    QFuture<QString> problem = QtConcurrent::run(&threads_, [taken] {
        return taken->write() ? QString() : QString::fromStdString(taken->error());
    });
    QFuture<QString> sync_problem = problem.then(&syncs_, [sync = std::move(sync)](const QString& write_problem) {
        return write_problem.isEmpty() ? sync() : QString();
    });
    writes_.push_back({path, std::move(pages), std::move(problem), std::move(sync_problem)});
}

void album_face_writes::finish() {
    while (!writes_.empty()) hand_back_oldest();
    for (; !syncing_.empty(); syncing_.pop_front())
        if (const QString problem = syncing_.front().sync_problem.result(); !problem.isEmpty())
            written_({syncing_.front().path, {}, problem});
}

void album_face_writes::hand_back_oldest() {
    in_flight oldest = std::move(writes_.front());
    writes_.pop_front();
    written_({oldest.path, oldest.pages, oldest.problem.result()});
    syncing_.push_back(std::move(oldest));
}
