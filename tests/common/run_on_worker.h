#pragma once
// Running test work on a worker thread while the test's thread serves events, as the
// user-interface thread does.
#include <QEventLoop>
#include <QThread>
#include <functional>

// started(worker) runs on the test's thread once the worker is under way.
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
