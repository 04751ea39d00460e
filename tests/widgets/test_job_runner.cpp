#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <atomic>

#include "common/modal_driver.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "widgets/job_runner.h"
#include "widgets/message_boxes.h"

namespace {

// A window as the modules build them: its close event asks the runner.
class job_window : public QWidget {
public:
    job_window() : runner(new job_runner(this)) {}
    job_runner* runner;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        close_with_runner(*runner, event, [this] { ++closes; });
    }
};

// Relays 1..count, then waits for cancel when asked to.
struct counting_job {
    int count = 5;
    bool until_cancelled = false;
    std::atomic<bool> cancelled{false};
    QList<int> relayed;  // user-interface thread
    bool ended = false;
};

job_runner::job start_counting(job_window& window, std::shared_ptr<counting_job> job) {
    return {[&window, job] {
                for (int i = 1; i <= job->count; ++i) window.runner->relay([job, i] { job->relayed << i; });
                while (job->until_cancelled && !job->cancelled) QThread::yieldCurrentThread();
            },
            [job] { job->cancelled = true; },
            [job] { job->ended = true; }};
}

void wait_until_idle(job_runner* runner, QSignalSpy& idle) {
    if (runner->busy()) {
        ASSERT_TRUE(idle.wait(60000));
    }
}

TEST(job_runner, relays_progress_in_order_and_then_ends) {
    job_window window;
    auto job = std::make_shared<counting_job>();
    QSignalSpy idle(window.runner, &job_runner::idle);
    ASSERT_TRUE(window.runner->start(start_counting(window, job)));
    EXPECT_TRUE(window.runner->working());
    EXPECT_FALSE(window.runner->claim());  // one job at a time
    wait_until_idle(window.runner, idle);
    EXPECT_EQ(job->relayed, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(job->ended);
    EXPECT_FALSE(job->cancelled);
    EXPECT_FALSE(window.runner->busy());
}

TEST(job_runner, cancel_from_a_progress_update_ends_the_job) {
    job_window window;
    auto job = std::make_shared<counting_job>();
    job->until_cancelled = true;
    QSignalSpy idle(window.runner, &job_runner::idle);
    window.runner->start(start_counting(window, job));
    window.runner->relay([&] { window.runner->cancel(); });
    wait_until_idle(window.runner, idle);
    EXPECT_TRUE(job->cancelled);
    EXPECT_TRUE(job->ended);
}

// The worker waits on a question, answered by the program's message box, when the window closes.
// A job that reads its stop request at each page ends once the window closes; the next job
// starts with a request of its own, not yet made.
TEST(job_runner, the_close_makes_the_running_jobs_stop_request) {
    job_window window;
    const std::function<bool()> stopped = window.runner->stop_requested();
    std::atomic<int> pages = 0;
    QSignalSpy idle(window.runner, &job_runner::idle);
    ASSERT_TRUE(window.runner->start({[&pages, stopped] {
                                          while (!stopped()) ++pages;
                                      },
                                      {}, {}}));
    EXPECT_FALSE(stopped());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(stopped());
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(window.runner->working());
    EXPECT_FALSE(window.runner->stop_requested()());

    const std::function<bool()> next = window.runner->stop_requested();
    ASSERT_TRUE(window.runner->start({[] {}, {}, {}}));
    wait_until_idle(window.runner, idle);
    EXPECT_FALSE(next());
}

TEST(job_runner, closing_while_the_worker_asks_answers_no_and_closes_at_once) {
    auto previous = Module1::set_answerer(std::make_unique<message_box_answerer>());
    job_window window;
    window.show();
    auto answer = std::make_shared<std::atomic<int>>(-1);
    bool ended = false;
    QPointer<QMessageBox> shown;
    bool closed = false;
    QEventLoop until_closed;
    when_modal_shown<QMessageBox>([](QMessageBox* box) { return box->isVisible(); },
                                  [&](QMessageBox* box) {
                                      shown = box;
                                      closed = window.close();
                                      until_closed.quit();
                                  });
    window.runner->start({[answer] { *answer = Module1::confirm(QStringLiteral("Over write /tmp/out ?")); },
                          {},
                          [&] { ended = true; }});
    QTimer::singleShot(60000, &until_closed, &QEventLoop::quit);  // fails the test rather than hanging it
    until_closed.exec();
    EXPECT_TRUE(closed);
    EXPECT_EQ(*answer, 0);
    EXPECT_FALSE(ended);  // a closed window shows no result
    EXPECT_FALSE(window.runner->busy());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
    Module1::set_answerer(std::move(previous));
}

// A close that comes while a handler of the window is on the stack waits for its end.
TEST(job_runner, a_close_during_a_claim_or_the_closing_message_waits_for_it) {
    job_window window;
    window.show();
    ASSERT_TRUE(window.runner->claim());
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    window.runner->release();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.closes, 1);

    window.show();
    scoped_answerer answers;
    bool visible_in_message = false;
    QSignalSpy idle(window.runner, &job_runner::idle);
    window.runner->start({[] {}, {}, [&] {
                              window.close();
                              visible_in_message = window.isVisible();
                          }});
    wait_until_idle(window.runner, idle);
    EXPECT_TRUE(visible_in_message);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.closes, 2);
}

// start() after a close that came during the claim starts nothing: the window closes instead.
TEST(job_runner, a_start_after_the_close_came_starts_nothing) {
    job_window window;
    window.show();
    window.runner->claim();
    window.close();
    bool ran = false;
    EXPECT_FALSE(window.runner->start({[&] { ran = true; }, {}, {}}));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(window.runner->busy());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
