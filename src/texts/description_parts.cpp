#include "texts/description_parts.h"

#include <algorithm>

namespace {

const description_variable variables[] = {
    {"Select", ""},
    {"Zaduv Name", "[album]"},
    {"File Name", "[filename]"},
    {"Order Number", "[order]"},
    {"Company Name", "[co_name]"},
    {"Customer Name", "[customer]"},
    {"Date", "[date]"},
    {"Page Nunber", "[page]"},
    {"Page_of", "[pageof]"},
    {"Pages", "[pages]"},
    {"Sheet", "[sheet]"},
    {"Sheets", "[sheets]"},
    {"Substrate", "[substrate]"},
    {"Lamination", "[lamination]"},
    {"Red", "[r]"},
    {"Green", "[g]"},
    {"Blue", "[b]"},
    {"Cyan", "[c]"},
    {"Magenta", "[m]"},
    {"Yellow", "[y]"},
    {"Black", "[k]"},
    {"White", "[w]"},
    {"User Variable", "{user variable}"},
};

struct bracket_kind {
    char32_t open;
    char32_t close;
    const char* message;
};

// The order of the end-of-text judgement.
const bracket_kind kinds[] = {
    {'(', ')', "Curved brackets not balanced"},
    {'[', ']', "Square brackets not balanced"},
    {'{', '}', "Flower brackets not balanced"},
};

}  // namespace

const QString default_description = QStringLiteral(
    "[r]Order No. [order]   Date - [date]^Substrate-[substrate]     Lamination-[lamination]^[r]PAGE [page]");

QStringList description_parts(const QString& text) {
    QStringList parts = text.split(QLatin1Char('^'));
    parts.resize(description_part_count);
    return parts;
}

QString check_brackets(const QString& text) {
    int open[std::size(kinds)] = {};
    for (const char32_t character : text.toUcs4()) {
        for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
            if (character == kinds[kind].open) ++open[kind];
            if (character == kinds[kind].close && --open[kind] < 0) return QString::fromLatin1(kinds[kind].message);
        }
    }
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind)
        if (open[kind] > 0) return QString::fromLatin1(kinds[kind].message);
    return QStringLiteral("ok");
}

token_insertion insert_token(const QString& text, qsizetype ix, const QString& token) {
    const qsizetype at = std::clamp<qsizetype>(ix, 0, text.size());
    const QString inserted = text.left(at) + token + text.mid(at);
    return {inserted, std::min(ix + token.size(), inserted.size())};
}

std::span<const description_variable> description_variables() { return variables; }
