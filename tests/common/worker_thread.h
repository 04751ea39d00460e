#pragma once
// Running test code on a worker thread while this thread keeps serving events, as the
// user-interface thread does while a job runs.
#include <QEventLoop>
#include <QThread>
#include <functional>

// Returns once the work has ended; questions the work asks meanwhile are answered here.
// started(worker) runs on this thread once the worker is under way.
inline void run_on_worker(const std::function<void()>& work, const std::function<void(QThread*)>& started = {}) {
    QThread* worker = QThread::create(work);
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (started) started(worker);
    loop.exec();
    worker->wait();
    delete worker;
}
