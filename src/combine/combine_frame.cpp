/*
 * Carries one combining run from its import settings to its result. An operation builds the frame,
 * asks outputs_clear, opens its files, writes each document between begin and finish, and returns
 * succeed or fail. The engine calls of open, select, close, begin and finish pass through check;
 * once it gives false, the document is dropped and open_handles_ is empty, so the caller has only
 * to return fail.
 */
#include "combine/combine_frame.h"

#include <algorithm>

#include "combine/combine_geometry.h"
#include "pdf/pdf_engine.h"
#include "pdf/shown_size.h"

namespace {

// Everything a page carries (annotations, form fields, ...), and import files kept open across
// documents so that each input is opened once per run.
constexpr std::uint32_t combining_import_flags = 0x0FFFFFFE | 0x80000000;
constexpr std::uint32_t combining_import_flags2 = 4;

}  // namespace

// The frame keeps references to the engine, the files and the events, so all three must outlive
// it.
combine_frame::combine_frame(pdf_engine& engine, const combine_files& files, const combine_events& events)
    : engine(engine), files(files), events_(events) {
    engine.set_import_flags(combining_import_flags);
    engine.set_import_flags2(combining_import_flags2);
    engine.set_use_global_imp_files(true);
}

// A failed check has already emptied the list, so no handle is closed a second time here.
combine_frame::~combine_frame() {
    for (int handle : open_handles_) engine.close_import_file_ex(handle);
}

void combine_frame::caption(const QString& text) const {
    if (events_.caption) events_.caption(text);
}

void combine_frame::row_reached(int row) const {
    if (events_.row_reached) events_.row_reached(row);
}

void combine_frame::progress(int value, int maximum) const {
    if (events_.progress) events_.progress(value, maximum);
}

bool combine_frame::confirm(const QString& question) const { return !events_.confirm || events_.confirm(question); }

bool combine_frame::outputs_clear(const std::vector<std::filesystem::path>& outputs) {
    if (auto clash = output_over_input(outputs, files)) {
        result.problem = "The output " + name_of(*clash) + " would replace one of the listed PDFs.";
        return false;
    }
    if (auto twice = output_named_twice(outputs)) {
        result.problem = "The output " + name_of(*twice) + " would be written for two of the listed PDFs.";
        return false;
    }
    return true;
}

std::optional<combine_frame::opened> combine_frame::open(const std::filesystem::path& file) {
    int handle = engine.open_import_file(file, 0, "");
    if (!check(handle >= 0)) return std::nullopt;
    open_handles_.push_back(handle);
    int pages = engine.get_in_page_count();
    if (pages < 1) {
        // The reason is set before check(false), because check fills in the engine's last error
        // only when no reason is there yet.
        result.reason = name_of(file) + ": the file has no pages.";
        check(false);
        return std::nullopt;
    }
    return opened{handle, pages};
}

bool combine_frame::select(int handle) { return check(engine.re_open_import_file(handle)); }

bool combine_frame::close(int handle) {
    // Forgotten before the close, so that the destructor does not close the same handle again.
    std::erase(open_handles_, handle);
    return check(engine.close_import_file_ex(handle));
}

bool combine_frame::begin(const std::filesystem::path& output) {
    output_ = output;
    return check(engine.create_new_pdf(output));
}

bool combine_frame::finish() {
    const bool written = engine.close_file();
    // Worded here to name the output; left to check, the message would be the engine's text alone.
    if (!written) result.reason = "Unable to write " + name_of(output_) + ": " + QString::fromStdString(engine.last_error());
    if (!check(written)) return false;
    result.outputs.push_back(output_);
    return true;
}

// A stop also turns a successful call into a failure, which is how a closing window ends the run
// at the next engine call. The first reason recorded stays.
bool combine_frame::check(bool succeeded) {
    const bool stopped = events_.stopped && events_.stopped();
    if (succeeded && !stopped) return true;
    if (result.reason.isEmpty())
        result.reason = succeeded ? QStringLiteral("Stopped.") : QString::fromStdString(engine.last_error());
    engine.free_pdf();  // the document unwritten, and every import file closed
    open_handles_.clear();
    return false;
}

combine_result combine_frame::succeed() {
    result.ok = true;
    return result;
}

combine_result combine_frame::fail() {
    result.ok = false;
    return result;
}

combine_result combine_frame::refuse(const QString& problem) {
    result.problem = problem;
    return fail();
}

combine_result combine_frame::refuse_then_fail(const QString& problem) {
    result.failure_text_follows = true;
    return refuse(problem);
}

QString name_of(const std::filesystem::path& file) { return QString::fromStdU16String(file.filename().u16string()); }

laid_size visible_size(pdf_engine& engine, int page) {
    const auto size = shown_page_size(engine, page);
    if (!size) return {};
    return {size->width, size->height};
}
