#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/case_names.h"

#include "impose/impose_presets.h"
#include "impose/single_copy_driver.h"
#include "impose/stored_description.h"
#include "shared/module1.h"

namespace {

struct unit_scope {
    explicit unit_scope(const char* unit) : kept(Module1::pref_unit) { Module1::pref_unit = unit; }
    ~unit_scope() { Module1::pref_unit = kept; }
    QString kept;
};

QString joined(const std::vector<preset_assignment>& fields) {
    QStringList parts;
    for (const auto& [field, text] : fields) parts << field + "=" + text;
    return parts.join(' ');
}

struct set_case {
    const char* why;
    const char* user_unit;
    const char* name;
    const char* block;  // lines joined by "\r"
    const char* expected;
};

void PrintTo(const set_case& c, std::ostream* os) { *os << c.why; }

const set_case set_cases[] = {
    {"the built-in set in any letter case", "mm", "custom", "custom:x:sheet\rcustom:sh_wd:1",
     "sh_wd=320.00mm sh_ht=475.00mm prt_wd=315.00mm prt_ht=450.00mm left_margin= bottom_margin= bleed=0.00 "
     "bleed_length=1.00mm bleed_offset=1.00mm cut_mark_color=Black"},
    {"a block in inches read in millimetres", "mm", "A", "A:x:sheet\rA:pref_unit:in\rA:sh_wd:13", "sh_wd=330.20"},
    {"a length before the unit line is in the user's unit", "mm", "B", "B:x:sheet\rB:sh_wd:100\rB:pref_unit:in",
     "sh_wd=100.00"},
    {"the block's unit wins over a unit after the number", "in", "C", "C:x:sheet\rC:pref_unit:in\rC:sh_ht:297mm",
     "sh_ht=297.00"},
    {"a unit after the number without a unit line", "in", "D", "D:x:sheet\rD:prt_wd:254mm", "prt_wd=10.00"},
    {"an empty margin empties, an empty length with a unit empties", "mm", "E",
     "E:x:sheet\rE:pref_unit:mm\rE:left_margin:\rE:bleed:", "left_margin= bleed="},
    {"an empty length without a unit gives 0", "mm", "F", "F:x:sheet\rF:bleed:", "bleed=0"},
    {"an unknown unit refuses the whole set", "mm", "G", "G:x:sheet\rG:pref_unit:pt\rG:sh_wd:5\rG:pref_unit:mm\rG:sh_ht:6",
     ""},
    {"numbers no field takes refuse the whole set", "mm", "L",
     "L:x:sheet\rL:sh_wd:1e308\rL:sh_ht:inf\rL:prt_wd:100000000000000000000\rL:prt_ht:nan\rL:left_margin:1e3"
     "\rL:bleed:-3", ""},
    {"numbers as typed: blanks, tabs and a decimal comma", "mm", "S",
     "S:x:sheet\rS:pref_unit:mm\rS:sh_wd: 320\rS:sh_ht:450 \rS:prt_wd:310\t\rS:prt_ht:440,5\rS:bleed:3 mm",
     "sh_wd=320.00 sh_ht=450.00 prt_wd=310.00 prt_ht=440.50 bleed=3.00"},
    {"a bare number with a trailing blank and no unit line", "mm", "T", "T:x:sheet\rT:sh_ht:450 ", "sh_ht=450.00"},
    {"keys in any case, unknown keys and other names skipped", "mm", "H",
     "H:x:sheet\rH:SH_WD:7\rH:colour:1\rJ:sh_ht:9\rH:cut_mark_color:Gray 50", "sh_wd=7.00 cut_mark_color=Gray 50"},
    {"a third colon ends the value", "mm", "K", "K:x:sheet\rK:bleed_offset:2:9", "bleed_offset=2.00"},
};

class sheet_sets : public ::testing::TestWithParam<set_case> {};

TEST_P(sheet_sets, apply_the_lines_of_the_named_block) {
    const set_case& c = GetParam();
    unit_scope unit(c.user_unit);
    const QStringList names = {"Z", c.name};
    const QStringList blocks = {"Z:x:sheet\rZ:sh_wd:1", c.block};
    EXPECT_EQ(joined(sheet_set_assignments(c.name, c.name, names, blocks)), c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(cases, sheet_sets, ::testing::ValuesIn(set_cases), named_by<&set_case::why>{});

TEST(sheet_sets, two_sets_of_one_name_load_the_first_block) {
    unit_scope unit("mm");
    const QStringList names = {"A", "A"};
    const QStringList blocks = {"A:x:sheet\rA:sh_wd:1", "A:x:sheet\rA:sh_wd:2"};
    EXPECT_EQ(joined(sheet_set_assignments("A", "A", names, blocks)), "sh_wd=1.00");
}

TEST(sheet_sets, a_name_without_block_loads_nothing) {
    EXPECT_TRUE(sheet_set_assignments("A", "A", {"A"}, {}).empty());
}

struct plate_case {
    const char* why;
    const char* user_unit;
    const char* block;
    double pl_x, pl_y, pl_o, pl_g;
    const char* label;
};

void PrintTo(const plate_case& c, std::ostream* os) { *os << c.why; }

const plate_case plate_cases[] = {
    {"millimetres shown in inches", "in", "P:pref_unit:mm\rP:pl_wd:520\rP:pl_ht:360\rP:pl_o:25.4\rP:pl_g:12.7",
     20.47, 14.17, 1, 0.5, "20.47x14.17"},
    {"the height before the width", "mm", "P:pl_ht:360\rP:pl_wd:520", 520, 360, 7, 8, "x360.00"},
    {"no height keeps the label", "mm", "P:pl_wd:520\rP:pl_o:3", 520, 2, 3, 8, "old"},
    {"lines of another name skipped", "mm", "Q:pl_wd:520\rP:PL_HT:100", 1, 100, 7, 8, "x100.00"},
    {"numbers no field takes leave the plate as it was", "mm", "P:pl_wd:1e308\rP:pl_ht:inf\rP:pl_o:-3\rP:pl_g:400digits",
     1, 2, 7, 8, "old"},
    {"numbers as typed", "mm", "P:pref_unit:mm\rP:pl_wd: 745\rP:pl_ht:605\t\rP:pl_o:0,5", 745, 605, 0.5, 8,
     "745.00x605.00"},
};

class plate_presets : public ::testing::TestWithParam<plate_case> {};

TEST_P(plate_presets, set_the_plate_and_its_label) {
    const plate_case& c = GetParam();
    unit_scope unit(c.user_unit);
    plate_values plate{1, 2, 7, 8, "old"};
    load_plate_block("p", "P", {"P"}, {c.block}, plate);
    EXPECT_DOUBLE_EQ(plate.pl_x, c.pl_x) << c.why;
    EXPECT_DOUBLE_EQ(plate.pl_y, c.pl_y) << c.why;
    EXPECT_DOUBLE_EQ(plate.pl_o, c.pl_o) << c.why;
    EXPECT_DOUBLE_EQ(plate.pl_g, c.pl_g) << c.why;
    EXPECT_EQ(plate.label, c.label) << c.why;
}

INSTANTIATE_TEST_SUITE_P(cases, plate_presets, ::testing::ValuesIn(plate_cases), named_by<&plate_case::why>{});

TEST(plate_presets, a_name_without_block_changes_nothing) {
    plate_values plate{1, 2, 3, 4, "old"};
    load_plate_block("P", "P", {"P", "Q"}, {}, plate);
    EXPECT_EQ(plate.label, "old");
    EXPECT_EQ(plate.pl_x, 1);
}

struct unit_change_case {
    const char* text;
    const char* from;
    const char* to;
    const char* shown;
};

TEST(unit_change, re_expresses_with_two_decimals) {
    const unit_change_case cases[] = {
        {"320.00", "mm", "in", "12.60"},  {"12.60", "in", "mm", "320.04"}, {"320.00", "mm", "mm", "320.00"},
        {"", "mm", "in", ""},             {"5,10", "mm", "cm", "0.51"},    {"2.54", "cm", "in", "1.00"},
    };
    for (const auto& c : cases) {
        unit_scope unit(c.to);
        EXPECT_EQ(re_expressed(c.text, c.from), c.shown) << c.text << " " << c.from << " to " << c.to;
    }
}

TEST(size_check, refuses_zero_sizes_and_a_print_area_beyond_the_sheet) {
    const struct {
        sheet_size_texts sizes;
        const char* problem;
    } cases[] = {
        {{"320.00", "475.00", "315.00", "450.00"}, ""},
        {{"", "475", "315", "450"}, "Please specify Sheet size and Print area"},
        {{"320", "475", "315", "0.00"}, "Please specify Sheet size and Print area"},
        {{"-320", "475", "315", "450"}, ""},  // the sheet is laid out 320 wide: the print area fits
        {{"-300", "-450", "-310", "-460"}, "Improper Print area"},  // 310 x 460 does not fit 300 x 450
        {{"300", "450", "-310", "440"}, "Improper Print area"},
        {{"320", "475", "321", "450"}, "Improper Print area"},
        {{"320", "475", "320", "475"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(size_problem(c.sizes), c.problem) << c.sizes.sh_wd.toStdString();
}

TEST(size_check, a_run_ends_at_an_entry_without_a_file) {
    const QList<QFileInfo> files = {QFileInfo("a.pdf"), QFileInfo(), QFileInfo("c.pdf")};
    EXPECT_EQ(files_of_run(files), QList<QFileInfo>{QFileInfo("a.pdf")});
}

// The input "<name>.pdf" beside its output "<name>_single.pdf".
impose_file_result file(const char* name, bool written, const char* problem = "", const char* reason = "") {
    impose_file_result f;
    f.pdf_in = QFileInfo(QString("/tmp/") + name + ".pdf");
    f.pdf_out = QFileInfo(QString("/tmp/") + name + "_single.pdf");
    f.written = written;
    f.problem = problem;
    f.reason = reason;
    return f;
}

TEST(closing_message, names_every_failure_and_counts_the_imposed_files) {
    const impose_file_result small = file("b", false, "Sheet size is small.");
    const impose_file_result locked = file("b", false, "Unable to open b.pdf", "b.pdf: invalid password");
    const struct {
        const char* name;
        std::vector<impose_file_result> files;
        const char* message;
    } cases[] = {
        {"one imposed", {file("a", true)}, "Imposed PDF a_single.pdf created."},
        {"all three imposed", {file("a", true), file("b", true), file("c", true)}, "3 files imposed for single copy."},
        {"one failure named by its file", {file("a", true), small, file("c", true)},
         "b.pdf: Sheet size is small.\n2 of 3 files imposed for single copy."},
        {"a declined file is counted, a failure has its reason",
         {file("a", false), locked, file("c", true)},
         "Unable to open b.pdf\nb.pdf: invalid password\n1 of 3 files imposed for single copy."},
        {"the last one failing", {file("a", true), file("b", true), file("c", false, "Unable to write c_single.pdf")},
         "c.pdf: Unable to write c_single.pdf\n2 of 3 files imposed for single copy."},
        {"one file failing", {file("b", false, "Unable to open b.pdf", "b.pdf: invalid password")},
         "Unable to open b.pdf\nb.pdf: invalid password"},
        {"one file declined", {file("a", false)}, ""},
    };
    for (const auto& c : cases) {
        impose_result result;
        result.files = c.files;
        EXPECT_EQ(closing_message(result), c.message) << c.name;
        EXPECT_EQ(result_to_open(result).filePath().isEmpty(), !result.files.back().written) << c.name;
    }
    impose_result stopped;
    stopped.files = {file("a", true), file("b", false)};
    stopped.stopped = true;
    EXPECT_EQ(closing_message(stopped), "") << "a stopped run says nothing";
}

TEST(stored_descriptions, come_back_as_saved_with_line_breaks_and_backslashes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plate_desc.txt");
    EXPECT_FALSE(load_description(path).description);
    EXPECT_EQ(load_description(path).error, "");
    const stored_description saved{"[filename]\nline two \\n~", "12", "Plate\r[date]", "36"};
    EXPECT_FALSE(save_description(path, saved));
    EXPECT_EQ(load_description(path).description, saved);
}

TEST(sheet_sets, a_name_given_twice_loads_the_block_of_the_chosen_entry) {
    unit_scope unit("mm");
    const QStringList names = {"A", "B", "A"};
    const QStringList blocks = {"A:x:sheet\rA:sh_wd:1", "B:x:sheet", "A:x:sheet\rA:sh_wd:2"};
    EXPECT_EQ(joined(sheet_set_assignments("A", "A", names, blocks, {2})), "sh_wd=2.00");
    EXPECT_EQ(joined(sheet_set_assignments("A", "A", names, blocks, {1})), "sh_wd=1.00");  // entry of another name
    QStringList refused;
    EXPECT_EQ(joined(sheet_set_assignments("C", "C", {"C"}, {"C:x:sheet\rC:sh_wd:1e308mm"}, {0, &refused})), "");
    EXPECT_EQ(refused, QStringList({"sh_wd: 1e308mm"}));
}

TEST(stored_descriptions, tell_why_a_save_failed) {
    const auto problem = save_description("/nonexistent-folder/plate_desc.txt", {});
    ASSERT_TRUE(problem);
    EXPECT_FALSE(problem->isEmpty());
}

}  // namespace
