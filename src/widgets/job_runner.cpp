#include "widgets/job_runner.h"

#include <QCloseEvent>
#include <QWidget>

#include "shared/questions.h"

job_runner::job_runner(QWidget* window) : QObject(window), window_(window) {}

job_runner::~job_runner() { stop(); }

bool job_runner::claim() {
    if (busy()) return false;
    state_ = state::claimed;
    return true;
}

void job_runner::release() {
    if (state_ == state::claimed) end_claim();
}

bool job_runner::start(job job, QThread::Priority priority) {
    if (state_ == state::idle) claim();
    if (state_ != state::claimed) return false;
    if (close_pending_) {
        end_claim();
        return false;
    }
    job_ = std::move(job);
    worker_ = QThread::create(job_.work);
    const unsigned run = ++run_;
    connect(worker_, &QThread::finished, this, [this, run] { finish(run); }, Qt::QueuedConnection);
    state_ = state::working;
    worker_->start(priority);
    return true;
}

void job_runner::cancel() {
    if (!working()) return;
    *stop_ = true;
    if (job_.cancel) job_.cancel();
}

std::function<bool()> job_runner::stop_requested() const {
    return [stop = stop_] { return stop->load(); };
}

void job_runner::stop() {
    if (!worker_) return;
    cancel();
    // The worker may be waiting on a question: "No" lets it reach its end.
    Module1::decline_questions(worker_);
    worker_->wait();
    Module1::resume_questions(worker_);
    delete worker_;
    worker_ = nullptr;
    ++run_;
    job_ = {};
    stop_ = std::make_shared<std::atomic<bool>>(false);
    state_ = state::idle;
}

bool job_runner::close_now() {
    switch (state_.load()) {
        case state::idle: return true;
        case state::working: stop(); return true;
        case state::claimed:
        case state::ending: close_pending_ = true; return false;
    }
    return true;
}

void job_runner::relay(std::function<void()> update) {
    QMetaObject::invokeMethod(this, [this, update = std::move(update)] {
        if (working()) update();
    }, Qt::QueuedConnection);
}

void job_runner::finish(unsigned run) {
    if (run != run_ || !worker_) return;  // stopped meanwhile
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    stop_ = std::make_shared<std::atomic<bool>>(false);
    state_ = state::ending;
    const std::function<void()> ended = std::move(job_.ended);
    job_ = {};
    if (ended) ended();
    end_claim();
}

void job_runner::end_claim() {
    state_ = state::idle;
    emit idle();
    if (std::exchange(close_pending_, false) && window_) window_->close();
}

void close_with_runner(job_runner& runner, QCloseEvent* event, const std::function<void()>& closing) {
    if (!runner.close_now()) {
        event->ignore();
        return;
    }
    closing();
    event->accept();
}
