// An album written face by face and written again into the same folder, as a print shop does
// when a customer changes the album: the folder is left holding exactly the faces of the last
// job of the album, the earlier ones removed once it is complete after one question, and nothing
// else in the folder touched. Read back: the pictures each PDF draws, by `mutool trace`.
#include "album_face_folder_fixture.h"

namespace {

class album_earlier_faces : public album_face_folder {};

// The covers and six photos, one face each: the customer drops photos and the album is written
// again into the same folder. The faces numbered after the dropped ones would otherwise stay
// beside the new ones, and a press printing the folder in name order would print both albums.
TEST_F(album_earlier_faces, the_album_written_again_leaves_only_its_new_faces) {
    struct Case {
        const char* name;
        bool duplex;
        QStringList dropped;
        face_files first, again;
        QString question;
    };
    const Case cases[] = {
        {"one-sided, one photo dropped", false, {"Bild 02.jpg"},
         {{"01 def_front.pdf", {7}}, {"02 Bild 01.pdf", {1}}, {"03 Bild 02.pdf", {2}}, {"04 Bild 03.pdf", {3}},
          {"05 Bild 04.pdf", {4}}, {"06 Bild 05.pdf", {5}}, {"07 Bild 06.pdf", {6}}, {"08 def_back.pdf", {8}}},
         {{"01 def_front.pdf", {7}}, {"02 Bild 01.pdf", {1}}, {"03 Bild 03.pdf", {3}}, {"04 Bild 04.pdf", {4}},
          {"05 Bild 05.pdf", {5}}, {"06 Bild 06.pdf", {6}}, {"07 def_back.pdf", {8}}},
         "The output folder holds 6 PDFs of an earlier job of this album that this job does not write again "
         "(03 Bild 02.pdf, 04 Bild 03.pdf, 05 Bild 04.pdf, 06 Bild 05.pdf, 07 Bild 06.pdf and 1 more). "
         "Remove them once the job is complete ?"},
        {"two-sided, two photos dropped", true, {"Bild 01.jpg", "Bild 04.jpg"},
         {{"01 def_front.pdf", {7}}, {"02 Bild 01.pdf", {1}}, {"03 Bild 02.pdf", {2}}, {"04 Bild 03.pdf", {3}},
          {"05 Bild 04.pdf", {4}}, {"06 Bild 05.pdf", {5}}, {"07 Bild 06.pdf", {6}}, {"08 def_back.pdf", {8}}},
         {{"01 def_front.pdf", {7}}, {"02 Bild 02.pdf", {2}}, {"03 Bild 03.pdf", {3}}, {"04 Bild 05.pdf", {5}},
          {"05 Bild 06.pdf", {6}}, {"06 def_back.pdf", {8}}},
         "The output folder holds 7 PDFs of an earlier job of this album that this job does not write again "
         "(02 Bild 01.pdf, 03 Bild 02.pdf, 04 Bild 03.pdf, 05 Bild 04.pdf, 06 Bild 05.pdf and 2 more). "
         "Remove them once the job is complete ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        window->PushButton9()->click();  // "Clear Saved": a new album
        QStringList photos;
        for (int k = 1; k <= 6; ++k) photos << photo(k, QString("Bild 0%1.jpg").arg(k));
        window->set_default_page_file(true, photo(7, "covers/def_front.jpg"));
        window->set_default_page_file(false, photo(8, "covers/def_back.jpg"));
        take_in(photos, "Default+Default");
        lay_out("1", c.duplex);
        choose_pages("All");
        run();
        EXPECT_EQ(messages(), "8 PDFs created.");
        EXPECT_EQ(faces(), c.first);
        write_file(out + "/01 mine.pdf", "the user's own file");

        for (const QString& name : c.dropped) drop(name);
        choose_pages("All");
        run();
        EXPECT_EQ(earlier_face_questions(), QStringList{c.question});
        EXPECT_EQ(messages(), QString("%1 PDFs created.").arg(c.again.size()));
        face_files expected = c.again;
        expected["01 mine.pdf"] = {};
        EXPECT_EQ(faces(), expected);
        EXPECT_EQ(pdf_test::read_file((out + "/01 mine.pdf").toStdString()), "the user's own file");
    }
}

// "No" keeps the earlier faces and the job still runs; a job that stops, cancelled at the
// question or failing on a picture gone since it was taken in, removes none of them. A later
// job that is answered "Yes" still knows them.
TEST_F(album_earlier_faces, earlier_faces_stay_after_no_a_cancel_or_a_failure) {
    const face_files first = {{"01 p1.pdf", {1}}, {"02 p2.pdf", {2}}, {"03 p3.pdf", {3}}, {"04 p4.pdf", {4}}};
    const face_files after_drop = {{"01 p1.pdf", {1}}, {"02 p3.pdf", {3}}, {"03 p4.pdf", {4}}};
    QStringList photos;
    for (int k = 1; k <= 4; ++k) photos << photo(k, QString("p%1.jpg").arg(k));
    take_in(photos);
    run();
    ASSERT_EQ(faces(), first);
    const std::map<QString, QString> written = contents(out);
    drop("p2.jpg");
    // Each job without the question about pages printed before, so that the one asked is ours.
    const auto clear_saved = [this] { window->PushButton9()->click(); };

    // Cancelled while the question is open.
    answers.log->before_answer = [this] { QTest::mouseClick(window->PushButton23(), Qt::LeftButton); };
    clear_saved();
    run();
    answers.log->before_answer = {};
    EXPECT_EQ(earlier_face_questions().size(), 1);
    EXPECT_EQ(messages(), "Process aborted.");
    EXPECT_EQ(contents(out), written);

    // A picture gone: the job stops before any question about the folder, which a picture it
    // cannot read would make another album's, and leaves the folder as it was.
    const QByteArray p4 = QByteArray::fromStdString(pdf_test::read_file(path("p4.jpg").toStdString()));
    const QStringList entries = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_TRUE(QFile::remove(path("p4.jpg")));
    clear_saved();
    run();
    EXPECT_EQ(answers.log->questions, QStringList());
    EXPECT_NE(window->data.handover.job_status, "END") << messages().toStdString();
    EXPECT_EQ(messages(), "Unable to read " + path("p4.jpg") + "\nNo such file or directory");
    EXPECT_EQ(contents(out), written);
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    write_file(path("p4.jpg"), p4);

    // "No": the new faces beside the earlier ones.
    answers.log->answers = {false};
    clear_saved();
    run();
    EXPECT_EQ(earlier_face_questions().size(), 1);
    EXPECT_EQ(messages(), "3 PDFs created.");
    face_files both = after_drop;
    both.insert(first.begin(), first.end());
    EXPECT_EQ(faces(), both);
    for (const QString& earlier : {"02 p2.pdf", "03 p3.pdf", "04 p4.pdf"})
        EXPECT_EQ(contents(out)[earlier], written.at(earlier)) << earlier.toStdString();

    // "Yes" later: only the album's faces of the last job are left.
    clear_saved();
    run();
    EXPECT_EQ(earlier_face_questions(),
              QStringList{"The output folder holds 3 PDFs of an earlier job of this album that this job does not "
                          "write again (02 p2.pdf, 03 p3.pdf, 04 p4.pdf). Remove them once the job is complete ?"});
    EXPECT_EQ(faces(), after_drop);
}

// A shop's shared output folder: another album's faces, a user's own file named like a face and a
// face the user has changed since it was written all stay byte for byte when an album is written
// again; only its own earlier faces go. An album that would write over another's faces asks first.
TEST_F(album_earlier_faces, another_albums_faces_and_the_users_files_stay) {
    const QStringList wedding = {photo(1, "wedding/w1.jpg"), photo(2, "wedding/w2.jpg"), photo(3, "wedding/w3.jpg")};
    const QStringList holiday = {photo(4, "holiday/h1.jpg"), photo(5, "holiday/h2.jpg"), photo(6, "holiday/h3.jpg"),
                                 photo(7, "holiday/h4.jpg")};
    take_in(wedding);
    run();
    ASSERT_EQ(faces(), face_files({{"01 w1.pdf", {1}}, {"02 w2.pdf", {2}}, {"03 w3.pdf", {3}}}));
    window->PushButton9()->click();  // "Clear Saved": the next album
    pick_files(holiday);
    run();
    EXPECT_EQ(earlier_face_questions(), QStringList());
    write_file(out + "/01 mine.pdf", "the user's own file");
    write_file(out + "/04 h4.pdf", "the user's own cover sheet");  // over a face written by the job
    const std::map<QString, QString> before = contents(out);

    drop("h2.jpg");
    run();
    EXPECT_EQ(earlier_face_questions(),
              QStringList{"The output folder holds 2 PDFs of an earlier job of this album that this job does not "
                          "write again (02 h2.pdf, 03 h3.pdf). Remove them once the job is complete ?"});
    EXPECT_EQ(messages(), "3 PDFs created.");
    const std::map<QString, QString> after = contents(out);
    for (const QString& kept : {"01 w1.pdf", "02 w2.pdf", "03 w3.pdf", "01 mine.pdf", "04 h4.pdf"})
        EXPECT_EQ(after.count(kept) ? after.at(kept) : QString("(removed)"), before.at(kept)) << kept.toStdString();
    for (const QString& removed : {"02 h2.pdf", "03 h3.pdf"}) EXPECT_EQ(after.count(removed), 0u) << removed.toStdString();
    const face_files holiday_faces = faces();
    EXPECT_EQ(holiday_faces.at("01 h1.pdf"), QList<int>{4});
    EXPECT_EQ(holiday_faces.at("02 h3.pdf"), QList<int>{6});
    EXPECT_EQ(holiday_faces.at("03 h4.pdf"), QList<int>{7});

    // A third album whose photos are named as the wedding's would write over its faces: "No"
    // ends the job with nothing written.
    window->PushButton9()->click();
    pick_files({photo(8, "party/w1.jpg"), photo(9, "party/w2.jpg")});
    answers.log->answers = {false};
    run();
    EXPECT_EQ(answers.log->questions,
              QStringList{"The output folder holds 2 PDFs of another album under names this job writes (01 w1.pdf, "
                          "02 w2.pdf). Replace them with this album's faces ?"});
    EXPECT_EQ(messages(), "Job Aborted by user.");
    EXPECT_EQ(contents(out), after);
}

// A face printed again by a page selection takes its name in the whole album and replaces its own
// file. An earlier face goes only when every page on it is printed again, so that a selection
// never takes a page out of the folder; a blank face that only evens out a two-sided selection is
// not written. The whole album written again afterwards replaces the selection's faces in turn.
TEST_F(album_earlier_faces, a_face_printed_again_replaces_its_own_file) {
    struct Case {
        const char* name;
        const char* columns;
        bool duplex;
        const char* pages;
        face_files whole, again;
        const char* question;  // about the earlier faces that go; empty: none asked
    };
    const face_files one_a_face = {{"01 p1.pdf", {1}}, {"02 p2.pdf", {2}}, {"03 p3.pdf", {3}}, {"04 p4.pdf", {4}}};
    const face_files two_a_face = {{"01 p1.pdf", {1, 2}}, {"02 p3.pdf", {3, 4}}};
    const Case cases[] = {
        {"page 3 alone, one-sided", "1", false, "3", one_a_face, one_a_face, ""},
        {"page 3 alone, two-sided: no face for its blank back", "1", true, "3", one_a_face, one_a_face, ""},
        {"pages 2 and 3 on one face: pages 1 and 4 stay", "2", false, "2-3", two_a_face,
         {{"01 p1.pdf", {1, 2}}, {"01-1 p2.pdf", {2, 3}}, {"02 p3.pdf", {3, 4}}}, ""},
        {"pages 2 to 4: only the face of pages 3 and 4 goes", "2", false, "2-4", two_a_face,
         {{"01 p1.pdf", {1, 2}}, {"01-1 p2.pdf", {2, 3}}, {"02-1 p4.pdf", {4}}},
         "The output folder holds 1 PDF of an earlier job of this album that this job does not write again "
         "(02 p3.pdf). Remove it once the job is complete ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        window->PushButton9()->click();
        QStringList photos;
        for (int k = 1; k <= 4; ++k) photos << photo(k, QString("p%1.jpg").arg(k));
        take_in(photos);
        lay_out(c.columns, c.duplex);
        choose_pages("All");
        run();
        ASSERT_EQ(faces(), c.whole);

        choose_pages(c.pages);
        run();
        EXPECT_EQ(faces(), c.again);
        EXPECT_EQ(earlier_face_questions(), *c.question ? QStringList{c.question} : QStringList());

        window->PushButton9()->click();
        choose_pages("All");
        run();
        EXPECT_EQ(faces(), c.whole);
    }
}

}  // namespace
