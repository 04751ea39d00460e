/*
 * Merges a job's new pages: record 1, copy 1,2 and job record 1,2,3 give 1,3.
 */
#include "zaduv/model/printed_pages.h"

QStringList printed_pages_after_job(const QStringList& record_now, const QStringList& job_copy,
                                    const QStringList& job_record) {
    QStringList record = record_now;
    for (const QString& page : job_record)
        if (!job_copy.contains(page) && !record.contains(page)) record << page;
    return record;
}
