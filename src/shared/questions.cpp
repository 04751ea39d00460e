/*
 * Carries calls from worker threads to the user-interface thread and blocks each worker until its
 * call is settled. show_for_worker runs a call directly when it is already on that thread;
 * otherwise it registers a handed_call, queues it and waits. The end of the call and
 * decline_questions compete to settle it, and the first decides what the worker gets back.
 * registry_mutex guards the waiting calls and the declined workers, while shown_calls and the
 * close handlers are used on the user-interface thread without a lock.
 */
#include "shared/questions.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "shared/module1.h"

namespace Module1 {

namespace {

// A call a worker hands to the user-interface thread. The worker waits until it is settled:
// by the call's end, or by its window declining it.
struct handed_call {
    const QThread* worker = nullptr;
    std::mutex mutex;
    std::condition_variable settled_signal;
    bool settled = false;
    bool ran = false;
    std::function<void()> close;  // user-interface thread only, set while the call is shown
};

void settle(handed_call& call, bool ran) {
    std::lock_guard lock(call.mutex);
    // The first settlement stands: a call declined while its box is open stays declined when show
    // returns later.
    if (call.settled) return;
    call.settled = true;
    call.ran = ran;
    call.settled_signal.notify_all();
}

bool is_settled(handed_call& call) {
    std::lock_guard lock(call.mutex);
    return call.settled;
}

bool wait_until_settled(handed_call& call) {
    std::unique_lock lock(call.mutex);
    // The condition is tested before sleeping, so a call settled before the worker gets here is
    // not missed.
    call.settled_signal.wait(lock, [&] { return call.settled; });
    return call.ran;
}

std::mutex registry_mutex;
std::set<const QThread*> declined_workers;
std::vector<std::shared_ptr<handed_call>> waiting_calls;

void forget(const std::shared_ptr<handed_call>& call) {
    std::lock_guard lock(registry_mutex);
    std::erase(waiting_calls, call);
}

// User-interface thread only: what is being shown, innermost last; null for a call made on the
// user-interface thread itself, which no window can decline.
std::vector<handed_call*> shown_calls;

void show_as(handed_call* call, const std::function<void()>& show) {
    shown_calls.push_back(call);
    show();
    shown_calls.pop_back();
    // The handler may refer to a box that is gone once show returns, so a later decline must not
    // find it.
    if (call) call->close = nullptr;
}

std::unique_ptr<answerer> installed;

bool ask(const QString& question, bool no_by_default) {
    // Shared with the lambda because a declined worker returns from here while the box may still
    // be open and write its answer afterwards.
    auto yes = std::make_shared<bool>(false);
    const bool answered = show_for_worker([yes, question, no_by_default] {
        *yes = installed && (no_by_default ? installed->ask_defaulting_no(question) : installed->ask(question));
    });
    // The order matters: after a decline *yes is not read, as the other thread may still be
    // writing it.
    return answered && *yes;
}

}  // namespace

std::unique_ptr<answerer> set_answerer(std::unique_ptr<answerer> replacement) {
    std::swap(installed, replacement);
    return replacement;
}

void message(const QString& text) {
    show_for_worker([text] {
        if (installed) installed->tell(text);
        else qWarning().noquote() << text;
    });
}

bool confirm(const QString& question) { return ask(question, false); }

bool confirm_defaulting_no(const QString& question) { return ask(question, true); }

std::optional<QString> fill_variables(const QString& text, const QString& title) {
    auto filled = std::make_shared<QString>(text);
    const bool shown = show_for_worker([filled, title] {
        var_text_template = *filled;
        var_text_title = title;
        if (installed) installed->fill_variables();
        *filled = var_text_template;
    });
    if (!shown) return std::nullopt;
    return *filled;
}

bool clarification(const QString& question) { return ask(question, false); }

bool show_for_worker(std::function<void()> show) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        show_as(nullptr, show);
        return true;
    }
    auto call = std::make_shared<handed_call>();
    call->worker = QThread::currentThread();
    {
        std::lock_guard lock(registry_mutex);
        // The test and the registration share one lock, so decline_questions either finds this
        // call waiting or has already marked the worker.
        if (declined_workers.contains(call->worker)) return false;
        waiting_calls.push_back(call);
    }
    QMetaObject::invokeMethod(app, [call, show = std::move(show)] {
        if (is_settled(*call)) return;  // declined before it came up
        show_as(call.get(), show);
        settle(*call, true);
    }, Qt::QueuedConnection);
    const bool ran = wait_until_settled(*call);
    forget(call);
    return ran;
}

void when_declined(std::function<void()> close) {
    // Dropped when nothing is shown or the innermost call was made on the user-interface thread
    // itself.
    if (!shown_calls.empty() && shown_calls.back()) shown_calls.back()->close = std::move(close);
}

void decline_questions(const QThread* worker) {
    // Holds its own references: a worker released by settle removes its call from waiting_calls
    // while the loop below still uses it.
    std::vector<std::shared_ptr<handed_call>> calls;
    {
        std::lock_guard lock(registry_mutex);
        declined_workers.insert(worker);
        for (const auto& call : waiting_calls)
            if (call->worker == worker) calls.push_back(call);
    }
    for (const auto& call : calls) {
        // Settled before the box is closed, so that the end of show comes too late to count as an
        // answer.
        settle(*call, false);
        if (auto close = std::exchange(call->close, nullptr)) close();
    }
}

void resume_questions(const QThread* worker) {
    std::lock_guard lock(registry_mutex);
    declined_workers.erase(worker);
}

}  // namespace Module1
