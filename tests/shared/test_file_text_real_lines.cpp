// Real lines of settings files (names, addresses and texts of print shops and their customers) as
// the editors of other machines save them: in a file that is UTF-8 throughout, in a file that is
// Windows-1252 throughout, and in a file this program wrote in UTF-8 and an "ANSI" editor then
// extended by one line of its own (which it writes in Windows-1252, keeping the bytes of the
// others). Each reads as written, and nothing of them is named as damaged.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

#include "common/file_encodings.h"
#include "common/qt_print.h"
#include "shared/file_text.h"

namespace {

struct real_line {
    std::u16string_view meant;
    // What a file an "ANSI" editor extended gives for this line in UTF-8, where that is not the
    // line meant; empty when it reads as meant.
    std::u16string_view read_in_extended_file = {};
};

const real_line real_lines[] = {
    // Polish
    {u"Drukarnia Gdańsk"},
    {u"Michał Nowak"},
    {u"ul. Świętokrzyska 12, 00-116 Warszawa"},
    {u"Zakład Fotograficzny „Łódź”"},
    {u"GDAŃSK – ŻÓŁW"},
    {u"Kraków, ul. Floriańska 3"},
    {u"Pięćdziesiąt zdjęć"},
    {u"Agnieszka Wróbel-Żuraw"},
    {u"ŁÓDŹ"},
    {u"Szczęśliwego Nowego Roku!"},
    {u"MAĆ I SYN"},
    // Turkish
    {u"Kadıköy"},
    {u"Kırmızı Baskı"},
    {u"İstanbul Matbaacılık"},
    {u"Şişli, İSTANBUL"},
    {u"Çağlayan Fotoğraf Stüdyosu"},
    {u"Düğün Albümü – Ayşe & Oğuz"},
    {u"ŞİŞLİ"},
    {u"Iğdır"},
    // Czech
    {u"Černý & syn, Plzeň"},
    {u"České Budějovice"},
    {u"Příliš žluťoučký kůň úpěl ďábelské ódy"},
    {u"BRNO-ŽABOVŘESKY"},
    {u"Tiskárna Dvořák"},
    {u"Svatební fotokniha – Jiří a Markéta"},
    {u"Šárka Nováková"},
    // Vietnamese
    {u"Nguyễn Văn An"},
    {u"Hà Nội"},
    {u"Thành phố Hồ Chí Minh"},
    {u"Ảnh cưới Trần Thị Bích"},
    {u"Đà Nẵng"},
    {u"In ấn Phương Đông"},
    {u"Việt Nam"},
    {u"xe cộ"},
    // Romanian
    {u"Tipografia Brașov"},
    {u"București, Str. Știrbei Vodă"},
    {u"Timișoara"},
    {u"TÂRGU MUREȘ"},
    {u"Fotografie de nuntă – Ioana și Ștefan"},
    {u"Piatra Neamț"},
    {u"IAȘI"},
    // Slovak
    {u"Košice, Hlavná 5"},
    {u"Ľubica Šťastná"},
    {u"Žilina"},
    {u"Tlačiareň Ťapák"},
    {u"Bratislava – Petržalka"},
    {u"ŤAŽBA"},
    // Lithuanian
    {u"Šiauliai"},
    {u"Klaipėda"},
    {u"Vilniaus g. 12, Kaunas"},
    {u"Spaustuvė „Šviesa“"},
    {u"Jūratė ir Kastytis"},
    {u"Ąžuolų gatvė"},
    // Croatian
    {u"Đakovo"},
    {u"Čakovec"},
    {u"Zagreb, Ilica 42 – Tiskara Šimić"},
    {u"Vjenčanje Ivane i Marka – Dubrovnik"},
    {u"Osijek, ŽUPANIJSKA 3"},
    {u"Fotografija Ćurić"},
    // Hawaiian, with the ʻokina, and Uzbek Latin
    {u"Hawaiʻi Print Co."},
    {u"Kauaʻi"},
    {u"Oʻahu Photo"},
    {u"ʻOhana Prints"},
    {u"LĀNAʻI"},
    {u"Mālama Studio"},
    {u"Oʻzbekiston"},
    // Other Latin letters beyond Latin-1
    {u"Bakı, Azərbaycan"},
    {u"Rīga, Brīvības iela"},
    {u"Nyomda Kőszeg, Győr"},
    {u"Kɔfi"},
    // Greek and Cyrillic words and single letters beside Latin text
    {u"Version α"},
    {u"Typ Ω"},
    {u"TypΔ"},
    {u"Φωτογραφίες γάμου"},
    {u"Αθήνα"},
    {u"Album Δ"},
    {u"ΣΤΟΥΝΤΙΟ"},
    {u"Schritt β-2"},
    {u"Studio Ё"},
    {u"Фотокнига"},
    {u"Москва, ул. Тверская 7"},
    {u"Типография «Вега»"},
    {u"Size Ж"},
    {u"Київ"},
    {u"Мир фото"},
    // Letters Windows-1252 leaves unassigned bytes for, a decomposed letter, pictures
    {u"Cafe\u0301 Noir"},
    {u"Wedding \U0001F48D"},
    {u"Fotobuch \U0001F4F7 2024"},
    {u"Album 旅行"},
    {u"Album旅", u"Album\u00E6\u2014\u2026"},
    // Western lines, which Windows-1252 holds; those of the earlier faults among them
    {u"Müller Fotobücher"},
    {u"Straße 5, Köln"},
    {u"Glänzend^Matt^Sémi-mat"},
    {u"„Gruß“ – Müller"},
    {u"Mit „herzlichem Gruß“ – Ihr Team"},
    {u"Maß—[order]"},
    {u"Le café\u00A0» et «\u00A0ÉTÉ\u00A0»"},
    {u"Feuille «\u00A0Été\u00A0»"},
    {u"Café\u00A0» Hélène"},
    {u"Au café\u00A0»"},
    {u"ÉTÉ… À BIENTÔT"},
    {u"NESTLÉ® Kaffee"},
    {u"CAFÉ™ Premium"},
    {u"”PÄÄ” ja ”HYVÄÄ”"},
    {u"HYVÄÄ…"},
    {u"”SÅ”"},
    {u"»BLÅ«"},
    {u"PERCHÈ\u00A0»"},
    {u"España – Año 2024"},
    {u"Crème brûlée"},
    {u"Jürgen’s Photo"},
    {u"Œuvres complètes"},
    {u"São Paulo"},
    {u"Ålesund, Øresund"},
    {u"naïve café"},
    {u"100 € – 20 %"},
    {u"© 2024 Studio™"},
    {u"Žofie Šťastná"},
};

QString text_of(std::u16string_view view) { return QString::fromUtf16(view.data(), view.size()); }

// A file's bytes and the text meant, put together from lines in the encodings given.
struct file_of {
    QByteArray bytes;
    QString meant;

    file_of& utf8(const QString& line) { return add(line.toUtf8(), line); }
    file_of& windows_1252(const QString& line) { return add(*windows_1252_bytes(line), line); }
    file_of& add(const QByteArray& line, const QString& text) {
        bytes += line + "\r\n";
        meant += text + "\r\n";
        return *this;
    }
};

// The line every extended file here holds besides the line of the table: saved in UTF-8, then
// given a letter in Windows-1252 in the same line.
const QByteArray extended_line = "substrate~Gl\xC3\xA4nzend^Matt^S\xE9mi-mat";
const QString extended_line_meant = QStringLiteral("substrate~Gl\u00E4nzend^Matt^S\u00E9mi-mat");

void expect_read(const file_of& file, const QString& why) {
    const file_text read = text_of_file_bytes(file.bytes);
    EXPECT_EQ(read.no_text, "") << why.toStdString();
    EXPECT_EQ(read.text, file.meant) << why.toStdString();
    EXPECT_TRUE(read.damaged_lines.isEmpty()) << why.toStdString();
}

TEST(text_of_file_bytes, real_lines_read_as_written_in_each_kind_of_file) {
    int lines_read_otherwise = 0;
    for (const real_line& line : real_lines) {
        const QString meant = text_of(line.meant);
        const QString in_extended_file = line.read_in_extended_file.empty() ? meant : text_of(line.read_in_extended_file);
        lines_read_otherwise += in_extended_file != meant;

        expect_read(file_of{}.utf8(meant).utf8(QStringLiteral("Kad\u0131k\u00F6y")), "UTF-8 throughout: " + meant);

        file_of extended;
        extended.utf8(meant).add(extended_line, extended_line_meant);
        extended.meant.replace(meant, in_extended_file);
        expect_read(extended, "UTF-8 with one Windows-1252 line: " + meant);

        if (!windows_1252_bytes(meant)) continue;
        expect_read(file_of{}.windows_1252(meant).windows_1252(QStringLiteral("f\u00FCr S\u00E9mi-mat")),
                    "Windows-1252 throughout: " + meant);
        // The line itself written by an "ANSI" editor into a file of UTF-8. Its bytes alone may
        // form UTF-8 ("NESTL\xC9\xAE"), and a file whose only "ANSI" bytes do is UTF-8
        // throughout, so this file holds the extended line as well.
        expect_read(file_of{}
                        .utf8(QStringLiteral("Micha\u0142 Nowak"))
                        .windows_1252(meant)
                        .utf8(QStringLiteral("K\u0131rm\u0131z\u0131"))
                        .add(extended_line, extended_line_meant),
                    "a Windows-1252 line in a UTF-8 file: " + meant);
    }
    EXPECT_GE(std::size(real_lines), 100u);
    EXPECT_EQ(lines_read_otherwise, 1) << "the lines given up, each named in the table with its reading";
}

}  // namespace
