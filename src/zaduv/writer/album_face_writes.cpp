#include "zaduv/writer/album_face_writes.h"

#include <sys/resource.h>

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>

namespace {

// A write mostly waits for the disk to hold the file, and a disk takes several at once faster than
// one after the other; each holds a few files open, which a low open-file limit allows for few.
int writing_threads() {
    int most = 8;
    if (rlimit limit{}; ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        most = static_cast<int>(std::min<rlim_t>(most, limit.rlim_cur / 16));
    return std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, std::max(most, 1));
}

}  // namespace

album_face_writes::album_face_writes(std::function<void(const written_face&)> written) : written_(std::move(written)) {
    threads_.setMaxThreadCount(writing_threads());
}

album_face_writes::~album_face_writes() { threads_.waitForDone(); }

void album_face_writes::write(const QString& path, QStringList pages, finished_pdf document) {
    const auto writes_path = [&] {
        return std::any_of(writes_.begin(), writes_.end(), [&](const in_flight& write) { return write.path == path; });
    };
    while (writes_.size() >= static_cast<std::size_t>(threads_.maxThreadCount()) || writes_path()) hand_back_oldest();
    auto taken = std::make_shared<finished_pdf>(std::move(document));
    QFuture<QString> problem = QtConcurrent::run(&threads_, [taken] {
        return taken->write() ? QString() : QString::fromStdString(taken->error());
    });
    writes_.push_back({path, std::move(pages), std::move(problem)});
}

void album_face_writes::finish() {
    while (!writes_.empty()) hand_back_oldest();
}

void album_face_writes::hand_back_oldest() {
    in_flight oldest = std::move(writes_.front());
    writes_.pop_front();
    written_({oldest.path, std::move(oldest.pages), oldest.problem.result()});
}
