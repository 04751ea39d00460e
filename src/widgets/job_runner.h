#pragma once
// Runs a module window's job on a worker thread, so that the window stays live and can always
// close. One runner per window (or per kind of job), a child of the window.
//
// A handler claims the runner once it has disabled every input that could change the job, and
// before its first question, dialog or deletion; it hands the job its own copies of settings and
// files and starts it, as its last act:
//     if (!runner->claim()) return;          // a job is already under way
//     ...disable inputs, read them, ask on the user-interface thread if need be...
//     runner->start({work, cancel, ended});  // or runner->release() when nothing starts
// work runs on the worker and reports through relay() or an atomic the window polls; it asks
// questions only through the question layer (shared/questions.h). ended runs on the
// user-interface thread once work has returned: the window shows the result and enables its
// inputs there.
//
// The window's close event asks close_now(). While the worker runs, the job is cancelled, the
// worker's open and later questions are answered "No" (their boxes closed) and the worker is
// waited for, then the window closes. While a handler of the window is on the stack (claimed,
// or ended showing its closing message), the close waits for release() or the end of ended,
// and the runner closes the window then.
#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QCloseEvent;
class QWidget;

class job_runner : public QObject {
    Q_OBJECT
public:
    struct job {
        std::function<void()> work;    // on the worker; owns copies of everything it reads
        std::function<void()> cancel;  // from the user-interface thread; work returns soon after
        std::function<void()> ended;   // on the user-interface thread once work returned; not after stop()
    };

    // window: the parent, closed by the runner when its close had to wait.
    explicit job_runner(QWidget* window);
    ~job_runner() override;  // stops a running job

    // From claim() until the job's end has been shown.
    bool busy() const { return state_ != state::idle; }
    // The worker runs.
    bool working() const { return state_ == state::working; }

    // False when busy: nothing may start.
    bool claim();
    // Ends a claim that starts no job (a refusal, a "No", a cancelled dialog).
    void release();
    // Starts the job on a new worker (claiming the runner if need be). False, starting nothing,
    // when busy with another job or when the window's close came during the claim: the window
    // closes now.
    bool start(job job, QThread::Priority priority = QThread::InheritPriority);
    // Asks the running job to stop, from any thread (the job's progress callback too); ended
    // still follows.
    void cancel();
    // What a job reads at each page to end there, leaving its output unwritten: true once the
    // job it is handed to (the next one started) was asked to stop, by cancel() or by the
    // window's close. Safe to call from the worker, and after the runner is gone.
    std::function<bool()> stop_requested() const;
    // Cancels the running job, declines its questions and waits for the worker; ended is not run.
    void stop();
    // For the window's close event: true when the window may close now (a running job stopped
    // first); false when the close must wait for the handler on the stack.
    bool close_now();

    // From the worker: runs update on the user-interface thread, in order, while the job runs.
    void relay(std::function<void()> update);

signals:
    // The runner is idle again: the job's end has been shown or the claim released.
    void idle();

private:
    enum class state { idle, claimed, working, ending };

    void finish(unsigned run);
    void end_claim();

    QPointer<QWidget> window_;
    std::atomic<state> state_ = state::idle;  // read by cancel() on the worker
    bool close_pending_ = false;
    job job_;
    QThread* worker_ = nullptr;
    unsigned run_ = 0;  // tells a finished worker's late signal from the current one's
    // The stop flag of the job about to start or running; a fresh one for each job.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
};

// The close event of a window with one runner: ignored while the close must wait for a handler
// on the stack (the runner closes the window then); otherwise a running job is stopped,
// closing runs (the window's own leave-taking) and the window closes.
void close_with_runner(job_runner& runner, QCloseEvent* event, const std::function<void()>& closing);
