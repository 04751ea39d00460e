// The album job on its worker: launched with its own copy of everything it reads, followed by
// the window's timer, stopped by "CANCEL" or by closing the window, and its end shown once the
// worker has returned.
#include <algorithm>
#include <atomic>
#include <mutex>

#include "shared/module1.h"
#include "widgets/job_runner.h"
#include "zaduv/window/album_job_from_window.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/writer/album_writer.h"

// What the worker and the window share while the job runs: the window reads the progress and
// raises the cancel flag; the result is read once the worker has returned.
struct album_job_run {
    explicit album_job_run(album_job_settings job_settings) : settings(std::move(job_settings)) {}
    const album_job_settings settings;
    std::atomic<bool> cancelled{false};
    std::atomic<int> pages_done{0};
    std::atomic<int> file_percent{0};  // of the output file being finished after its last sheet
    album_writer_result result;
    // What the job is doing while it lays out no page, shown on the bar; empty: the bar's count.
    QString status() const {
        const std::lock_guard lock(status_mutex);
        return status_text;
    }
    void set_status(const QString& text) {
        const std::lock_guard lock(status_mutex);
        status_text = text;
    }

private:
    mutable std::mutex status_mutex;
    QString status_text;
};

namespace {

album_end_settings end_settings_of(const album_job_settings& settings) {
    return {.combine_jpegs = settings.snapshot.m_combine_jpegs,
            .separate_substrate = settings.snapshot.m_separate_substrate,
            .separate_lamination = settings.snapshot.m_separate_lamination,
            .alb_wd = settings.snapshot.m_alb_wd,
            .alb_ht = settings.snapshot.m_alb_ht,
            .total_pages = settings.pages.total_pages,
            .zaduv = settings.zaduv};
}

void write_album(album_job_run& run) {
    album_writer_callbacks callbacks{
        .progress =
            [&run](int pages_done) {
                run.file_percent = 0;
                run.pages_done = pages_done;
            },
        .file_written = [&run](int percent) { run.file_percent = percent; },
        .question = [](const QString& question) { return Module1::confirm(question); },
        .question_defaulting_no = [](const QString& question) { return Module1::confirm_defaulting_no(question); },
        .cancelled = [&run] { return run.cancelled.load(); },
        .variables = [](const QString& text, const QString& title) { return Module1::fill_variables(text, title); },
        .status = [&run](const QString& text) { run.set_status(text); }};
    album_writer writer(run.settings, Module1::engine(), std::move(callbacks));
    run.result = writer.run();
}

// The bar's value out of `maximum` (the album's pages): the pages laid out fill nine tenths of
// it, the output file written after its last sheet the last tenth, so the bar moves on while a
// large file is finished. Pages beyond the maximum (blank cells of the last sheet) count as
// the maximum.
int bar_value(const album_job_run& run, int maximum) {
    const qint64 laid_out = std::clamp(run.pages_done.load(), 0, maximum);
    return static_cast<int>((laid_out * 90 + qint64(maximum) * run.file_percent.load() / 10) / 100);
}

}  // namespace

// The window shows the job only once it runs: a start refused because the window is closing
// leaves nothing behind. The job's end comes later, on this thread.
bool image_pdf::launch_job(const QString& desc, const QString& dp_textf, const QString& dp_textb) {
    album_job_settings settings = job_settings_of(*this);
    settings.snapshot.m_desc = desc;
    settings.snapshot.m_dp_textf = dp_textf;
    settings.snapshot.m_dp_textb = dp_textb;
    auto run = std::make_shared<album_job_run>(std::move(settings));
    const bool started = runner_->start({[run] { write_album(*run); },
                                         [run] { run->cancelled = true; },
                                         [this, run] { end_job(*run); }},
                                        worker_priority(update_frequency()->currentText()));
    if (!started) return false;
    data.snapshot = run->settings.snapshot;
    data.psel = run->settings.psel;
    data.zaduv = run->settings.zaduv;
    data.order = run->settings.order;
    data.customer = run->settings.customer;
    data.handover.job_status = "START";
    data.handover.cancel_job = false;
    job_ = run;
    progress()->setMaximum(static_cast<int>(data.pages.total_pages));
    progress()->setValue(0);
    progress()->show();
    thread_timer()->start();
    return true;
}

void image_pdf::thread_timer_Action() {
    if (!job_) return;
    progress()->setValue(bar_value(*job_, progress()->maximum()));
    const QString status = job_->status();
    progress()->setFormat(status.isEmpty() ? QStringLiteral("%p%") : status);
}

// The flag stays up until the next job starts, as a record that the last one was cancelled.
void image_pdf::PushButton23_Action() {
    data.handover.cancel_job = true;
    runner_->cancel();
}

// The printed-pages memory is written back here, on the window's own thread, so that "Clear
// Saved" and the job never change it at once. The bar stays at the job's last count while its
// end is told.
void image_pdf::end_job(const album_job_run& run) {
    const album_writer_result& result = run.result;
    take_printed_pages(run.settings.printed_pages, result.printed_pages);
    data.pdf_pages = result.pdf_pages;
    data.out_files = result.out_files;
    data.pdf_out = result.pdf_out;
    data.handover.job_status = result.status;
    data.handover.m_message = result.message;
    thread_timer()->stop();
    job_.reset();
    progress()->setValue(bar_value(run, progress()->maximum()));
    unlock_job_inputs();
    Module1::message(result.status == "END" ? album_end_message(result, end_settings_of(run.settings)) : result.message);
    progress()->setValue(0);
    progress()->setFormat(QStringLiteral("%p%"));
    progress()->hide();
}
