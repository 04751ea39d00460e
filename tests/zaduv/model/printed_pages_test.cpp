/*
 * Checks how the printed pages are merged when a job ends: pages the job has beyond its copy are
 * appended to the window's present list unless already there, so an empty list, copy 1 2 and job 1
 * 2 3 give 3.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/printed_pages.h"

namespace {

TEST(printed_pages_after_job, the_window_takes_the_pages_the_job_added) {
    struct Case { const char* name; QStringList now, copy, job, after; };
    const Case cases[] = {
        {"nothing changed meanwhile", {"1", "2"}, {"1", "2"}, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}},
        {"cleared during the job: only the job's pages", {}, {"1", "2"}, {"1", "2", "3"}, {"3"}},
        {"a job that printed nothing new", {"1"}, {"1"}, {"1"}, {"1"}},
        {"pages recorded meanwhile are not doubled", {"3"}, {}, {"3", "4"}, {"3", "4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(printed_pages_after_job(c.now, c.copy, c.job), c.after) << c.name;
}

}  // namespace
