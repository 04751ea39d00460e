// A per-face album job in a process of its own, for the tests that kill it with SIGKILL at moments
// of its last step no test hook can choose: one picture to a face on album pages of 200 x 100 mm,
// where the tests' pictures pass through as they are, every question answered "Yes", as a user who
// wants the album out answers them.
//
//     album_face_job <output folder> plain|bordered <picture>...
// "bordered" draws a border round every picture, so that each face differs from the plain one of
// its name. Exits 0 once the job is complete; 1 with the job's message on stderr where it is not.
#include <QCoreApplication>
#include <cstdio>

#include "pdf/pdf_engine.h"
#include "zaduv/writer/album_writer.h"
#include "zaduv/writer/per_face_album.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args[2] != "plain" && args[2] != "bordered")) return 2;
    album_job_settings settings = per_face_album(args.mid(3), 200, 100, 300, args[1]);
    if (args[2] == "bordered") {
        settings.snapshot.m_border_stroke = 0.5;
        settings.snapshot.m_border_margin = 1;
    }
    album_writer_callbacks callbacks;
    callbacks.question = [](const QString& question) {
        std::printf("asked: %s\n", qPrintable(question));
        return true;
    };
    pdf_engine engine;
    const album_writer_result result = album_writer(settings, engine, std::move(callbacks)).run();
    if (result.status == "END") return 0;
    std::fprintf(stderr, "%s\n", qPrintable(result.message));
    return 1;
}
