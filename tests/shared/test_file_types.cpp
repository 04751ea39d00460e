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

TEST(file_types, a_files_extension_decides_its_type) {
    const type_case cases[] = {
        {"a.pdf", "application/pdf"}, {"IMG_0001.JPG", "image/jpeg"}, {"a.jpe", "image/jpeg"},
        {"a.jfif", "image/jpeg"},     {"scan.jfx", "image/tiff"},     {"a.Tiff", "image/tiff"},
        {"a.png", "image/png"},       {"notes.java", "text/plain"},   {"a.mak", "text/plain"},
        {"job.stp", "template"},      {"run.sts", "script"},          {"a.gif", ""},
        {"jpg", ""},                  {"archive.jpg.zip", ""},        {"folder.v2/photo.jpeg", "image/jpeg"},
    };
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

TEST(file_types, dialog_name_filters_follow_the_filter_text) {
    EXPECT_EQ(FileTypes1::name_filters(FileTypes1::Pdf().Name), QStringList({"application/pdf (*.pdf *.PDF)"}));
    const QStringList images = FileTypes1::name_filters(QStringLiteral("image/jpeg;image/png;image/tiff"));
    ASSERT_EQ(images.size(), 4);
    EXPECT_EQ(images[0],
              QStringLiteral("image/jpeg;image/png;image/tiff (*.jfif *.JFIF *.jpe *.JPE *.jpeg *.JPEG *.jpg *.JPG "
                             "*.png *.PNG *.jfx *.JFX *.tif *.TIF *.tiff *.TIFF)"));
    EXPECT_EQ(images[1], QStringLiteral("image/jpeg (*.jfif *.JFIF *.jpe *.JPE *.jpeg *.JPEG *.jpg *.JPG)"));
    EXPECT_EQ(images[2], QStringLiteral("image/png (*.png *.PNG)"));
    EXPECT_EQ(images[3], QStringLiteral("image/tiff (*.jfx *.JFX *.tif *.TIF *.tiff *.TIFF)"));
    const QStringList everything = FileTypes1::name_filters(FileTypes1::All());
    ASSERT_EQ(everything.size(), 8);
    EXPECT_TRUE(everything[0].contains(QStringLiteral("*.stp")));
    EXPECT_TRUE(everything[0].contains(QStringLiteral("*.java")));
    EXPECT_TRUE(everything[3].startsWith(QStringLiteral("template (")));
}

}  // namespace
