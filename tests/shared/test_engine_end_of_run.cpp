// The program's one engine still holds a document when the run ends, as the launcher's engine
// holds the start document: the run must end cleanly. This test leaves it so on purpose, and the
// program's own exit is what is checked (CTest sees a crash there as a failure).
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/pdf_test_support.h"
#include "pdf/pdf_engine.h"
#include "shared/module1.h"

namespace {

TEST(engine_end_of_run, an_engine_left_holding_a_document_ends_with_the_run) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = dir.filePath("start.pdf").toStdString();
    pdf_test::write_fixture(pdf, pdf_test::uniform_pages(1, 595, 842));
    // An engine that opened and closed a document before, as a test or a module's run leaves it,
    // then the one the run ends with, holding its document.
    ASSERT_GE(Module1::engine().open_import_file(pdf, 0, ""), 0);
    Module1::pdfo.reset();
    ASSERT_GE(Module1::engine().open_import_file(pdf, 0, ""), 0);
}

}  // namespace
