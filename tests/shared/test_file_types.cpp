/*
 * Checks how FileTypes1 sorts files into types by extension and how it works with filter texts,
 * which are type names joined by semicolons. filter() builds such a text, is_member() tests a file
 * against it, and name_filters() turns it into the entries a file dialog shows. Most tests walk a
 * table, so a new extension or type is covered by adding a row.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "shared/file_types1.h"

namespace {

TEST(file_types, names_and_filter_texts) {
    EXPECT_EQ(FileTypes1::All(), QStringLiteral("application/pdf;text/plain;template;script;image/jpeg;image/png;image/tiff"));
    EXPECT_EQ(FileTypes1::filter({FileTypes1::Jpeg(), FileTypes1::Png(), FileTypes1::ImageTiff()}),
              QStringLiteral("image/jpeg;image/png;image/tiff"));
    EXPECT_EQ(FileTypes1::Pdf().Name, QStringLiteral("application/pdf"));
    EXPECT_EQ(&FileTypes1::Jpeg(), &FileTypes1::Jpeg());  // the one member object every time
}

struct type_case {
    const char* file;
    const char* type_name;
};

// Only the part after the last dot of the file name counts, in any letter case: archive.jpg.zip is
// judged by zip and has no type, the dot in folder.v2 plays no part, and a bare "jpg" has no
// extension at all.
TEST(file_types, a_files_extension_decides_its_type) {
    const type_case cases[] = {
        {"a.pdf", "application/pdf"}, {"IMG_0001.JPG", "image/jpeg"}, {"a.jpe", "image/jpeg"},
        {"a.jfif", "image/jpeg"},     {"scan.jfx", "image/tiff"},     {"a.Tiff", "image/tiff"},
        {"a.png", "image/png"},       {"notes.java", "text/plain"},   {"a.mak", "text/plain"},
        {"job.stp", "template"},      {"run.sts", "script"},          {"a.gif", ""},
        {"jpg", ""},                  {"archive.jpg.zip", ""},        {"folder.v2/photo.jpeg", "image/jpeg"},
    };
    // None of these files exists on disk, so the type has to come from the name alone.
    for (const type_case& c : cases) {
        EXPECT_EQ(FileTypes1::type_name(QFileInfo(QString::fromLatin1(c.file))), QString::fromLatin1(c.type_name))
            << c.file;
    }
}

struct member_case {
    const char* file;
    const char* filter;
    bool accepted;
};

TEST(file_types, membership_by_filter_text) {
    const QString album_images = FileTypes1::filter({FileTypes1::Jpeg(), FileTypes1::Png(), FileTypes1::ImageTiff()});
    // The rows below keep bare pointers into these bytes, so this array must live as long as the
    // table; a temporary in its place would leave them dangling.
    const QByteArray album = album_images.toLatin1();
    const member_case cases[] = {
        {"a.jpg", album.constData(), true},
        {"a.jfx", album.constData(), true},
        {"a.pdf", album.constData(), false},       // a PDF is no album image
        {"a.jpg", "application/pdf", false},       // nor a JPEG an imposition input
        {"a.JPEG", "Image/Jpeg", true},            // type names in any letter case
        {"a.png", "Image/png", true},
        {"a.png", "image/jpeg", false},
        {"a.stp", "application/pdf;text/plain;template;script;image/jpeg;image/png;image/tiff", true},
        {"a.gif", "application/pdf;text/plain;template;script;image/jpeg;image/png;image/tiff", false},
        {"a.jpg", "", false},
    };
    for (const member_case& c : cases) {
        EXPECT_EQ(FileTypes1::is_member(QFileInfo(QString::fromLatin1(c.file)), QString::fromLatin1(c.filter)),
                  c.accepted)
            << c.file << " against " << c.filter;
    }
}

// A dialog names each filter in words with its patterns, never by the raw type list.
struct name_filter_case {
    const char* filter_text;
    // With two or more known types, one entry joining all of them comes first, then one for each
    // type in the order given; a single type gives just its own entry. Each pattern appears in
    // lower and in upper case.
    QStringList filters;
};

const name_filter_case name_filter_cases[] = {
    {"application/pdf", {"PDF files (*.pdf *.PDF)"}},
    {"IMAGE/PNG", {"PNG files (*.png *.PNG)"}},                          // names in any letter case
    {"template", {"Template files (*.stp *.STP)"}},                      // first letter raised
    {"image/jpeg;image/png;image/tiff",
     {"JPEG, PNG and TIFF files (*.jfif *.JFIF *.jpe *.JPE *.jpeg *.JPEG *.jpg *.JPG *.png *.PNG *.jfx *.JFX "
      "*.tif *.TIF *.tiff *.TIFF)",
      "JPEG files (*.jfif *.JFIF *.jpe *.JPE *.jpeg *.JPEG *.jpg *.JPG)",
      "PNG files (*.png *.PNG)",
      "TIFF files (*.jfx *.JFX *.tif *.TIF *.tiff *.TIFF)"}},
    {"image/png;application/pdf", {"PNG and PDF files (*.png *.PNG *.pdf *.PDF)",  // the order given
                                   "PNG files (*.png *.PNG)", "PDF files (*.pdf *.PDF)"}},
    {"image/png;unknown/type", {"PNG files (*.png *.PNG)"}},             // only members count
    {"", {}},
};

TEST(file_types, dialog_name_filters_read_as_words_with_patterns) {
    for (const name_filter_case& c : name_filter_cases)
        EXPECT_EQ(FileTypes1::name_filters(QString::fromLatin1(c.filter_text)), c.filters) << c.filter_text;
}

TEST(file_types, every_member_has_its_own_entry_after_the_one_taking_all) {
    const QStringList everything = FileTypes1::name_filters(FileTypes1::All());
    // Seven types and the entry joining them make eight. Entry 0 is the joined one and entry 1
    // PDF, so text stands at 2 and template at 3.
    ASSERT_EQ(everything.size(), 8);
    EXPECT_TRUE(everything[0].startsWith(QStringLiteral("PDF, text, template, script, JPEG, PNG and TIFF files (")));
    EXPECT_TRUE(everything[0].contains(QStringLiteral("*.stp")));
    EXPECT_TRUE(everything[0].contains(QStringLiteral("*.java")));
    EXPECT_TRUE(everything[2].startsWith(QStringLiteral("Text files (*.asc *.ASC ")));
    EXPECT_TRUE(everything[3].startsWith(QStringLiteral("Template files (")));
    // A slash would mean that a raw type name such as image/jpeg had slipped into the words shown
    // to the user.
    for (const QString& filter : everything) EXPECT_FALSE(filter.contains(QLatin1Char('/'))) << filter.toStdString();
}

}  // namespace
