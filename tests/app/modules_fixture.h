#pragma once
// The program as its user starts it: a fresh settings folder and every module registered, so
// that each launcher button opens its window.
#include "combine/combine.h"
#include "impose/single_copy.h"
#include "jpegtools/jpegtools_windows.h"
#include "launcher_driver.h"
#include "pdftools/pdftools_windows.h"
#include "settings_fixture.h"
#include "shared/module_windows.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/zaduv_windows.h"

class modules_fixture : public settings_fixture {
protected:
    modules_fixture() {
        register_jpeg_jpeg_window();
        register_pdftools_windows();
        register_image_pdf_window();
        register_single_copy_window();
        register_combine_window();
    }
    ~modules_fixture() override {
        for (const launcher_button& button : launcher_buttons) register_module_window(button.module, {});
        album_file_dialogs::open_file = saved_open_dialog;
    }

    // The file the album window's import dialog answers with from now on, holding `bytes`; its path.
    QString album_import_chosen(const QByteArray& bytes) {
        const QString path = QDir(data_home.path()).filePath(QStringLiteral("album_defaults.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        album_file_dialogs::open_file = [path](QWidget*, const QString&, const QString&) { return path; };
        return path;
    }

private:
    const decltype(album_file_dialogs::open_file) saved_open_dialog = album_file_dialogs::open_file;
};
