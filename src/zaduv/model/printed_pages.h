#pragma once
// The record of the album pages this window's jobs have taken (`pdf_pages_saved`). A running job
// works on its own copy, so "Clear Saved" never meets the job's pass over the record; when the
// job ends, the window takes over the pages it added.
#include <QStringList>

// The window's record after a job: the record as it is now, followed by each page the job added
// to its copy that the record does not hold yet. A record emptied during the job thus keeps only
// that job's pages.
QStringList printed_pages_after_job(const QStringList& record_now, const QStringList& job_copy,
                                    const QStringList& job_record);
