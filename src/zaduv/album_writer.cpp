/*
 * Keeps the job settings, the engine and the callbacks; run() answers with an ERROR status, a
 * message and the settings' printed_pages, without calling the engine.
 */
#include "zaduv/album_writer.h"

#include "pdf/pdf_engine.h"

struct album_writer::state {};

album_writer::album_writer(const album_job_settings& settings, pdf_engine& engine, album_writer_callbacks callbacks)
    : settings_(settings), engine_(engine), callbacks_(std::move(callbacks)) {}

album_writer::~album_writer() = default;

album_writer_result album_writer::run() {
    album_writer_result result;
    result.status = QStringLiteral("ERROR");
    result.message = QStringLiteral("The album writer is not built yet.");
    result.printed_pages = settings_.printed_pages;
    return result;
}
