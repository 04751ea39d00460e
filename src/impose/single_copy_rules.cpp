// The option rules, presets and unit change of the "IMPOSE" window. A control set from code runs
// its own handler at once, nested, as a change by the user does; the rules rely on these chains.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "impose/impose_presets.h"
#include "impose/single_copy.h"
#include "impose/stored_description.h"
#include "shared/module1.h"
#include "shared/stored_values.h"
#include "shared/text_lines.h"
#include "widgets/color_picker.h"
#include "widgets/get_input.h"

namespace {

// take_centring empties and disables these four and give_up_centring enables them again; the names
// must match the controls' names, because control<QLineEdit> looks them up by text.
const QStringList centring_fields = {"xg", "yg", "left_margin", "bottom_margin"};

void fill_rows(QComboBox* menu, const QString& first, const QStringList& names) {
    // Clearing and refilling moves the current row, which would run the pop-up's handler on a
    // half-filled list, so signals stay blocked until the end. It finishes with no row chosen, so
    // that a later setCurrentIndex(0) counts as a change and does run the handler.
    const QSignalBlocker quiet(menu);
    menu->clear();
    menu->addItem(first);
    menu->addItems(names);
    menu->setCurrentIndex(-1);
}

// The stored entry of a pop-up's row: its first row is the built-in choice.
preset_choice stored_entry(const QComboBox* menu, QStringList* refused) {
    // Row 1 is stored entry 0 and row 3 is entry 2; the built-in row 0 gives -1. The refused list
    // belongs to the caller and must outlive the call that fills it.
    return {menu->currentIndex() - 1, refused};
}

// True when there is nothing to report.
bool report_refused(const QString& name, const QStringList& refused) {
    if (refused.isEmpty()) return true;
    Module1::message(QStringLiteral("%1 holds sizes that cannot be used; nothing of it was applied:\n%2")
                         .arg(name, refused.join(QLatin1Char('\n'))));
    return false;
}

}  // namespace

void single_copy::grid_TextChange() {
    // One of the two fields is enough to count as a grid. Typing 2 into "rows" unticks the box and
    // renames it "Rotate"; emptying both fields ticks it again as "Auto Rotate". The caption is
    // more than a label: rotation_of compares it to tell the two kinds of rotation apart, so a new
    // wording has to be changed there too.
    const bool grid_given = !field("rows")->text().isEmpty() || !field("columns")->text().isEmpty();
    box("auto_rotate")->setChecked(!grid_given);
    box("auto_rotate")->setText(grid_given ? QStringLiteral("Rotate") : QStringLiteral("Auto Rotate"));
}

void single_copy::fit_page_Action() {
    if (!box("fit_page")->isChecked()) {
        field("no_pg")->clear();
        return;
    }
    // Writing the 1 also runs no_pg_TextChange, which unticks "duplex" and "cut_stack" because 1
    // is odd. With rows or columns given, the count stays as it is.
    if (field("rows")->text().isEmpty() && field("columns")->text().isEmpty()) field("no_pg")->setText("1");
}

void single_copy::no_pg_TextChange() {
    const QString text = field("no_pg")->text();
    // The cast drops the fraction first, so 3.7 counts as 3 and is odd. A negative odd number
    // leaves the remainder -1 and does not match.
    if (static_cast<qint64>(Module1::val(text)) % 2 == 1) {
        box("duplex")->setChecked(false);
        box("cut_stack")->setChecked(false);
    }
    // The text itself is compared, not its value: "1" gives "sheet", while "1.0" gives "sheets".
    label("Label45")->setText(text == QLatin1String("1") ? QStringLiteral("sheet") : QStringLiteral("sheets"));
}

void single_copy::percent_Action() {
    // Unticking shows the unit in force at that moment, not the one that stood here before the box
    // was ticked.
    unit_label(10)->setText(box("percent")->isChecked() ? QStringLiteral("%") : Module1::pref_unit);
}

// Both centring options leave the gutters and margins to the writer.
void single_copy::take_centring(const char* other_option) {
    // This has to come first. If the other option was ticked, unticking it runs its handler, and
    // that calls give_up_centring, which enables the four fields and unticks "inner". Done after
    // the loop, it would undo what the loop and the last line set up.
    box(other_option)->setChecked(false);
    for (const QString& name : centring_fields) {
        control<QLineEdit>(name)->clear();
        control<QLineEdit>(name)->setEnabled(false);
    }
    box("inner")->setChecked(true);
}

// The gutters are emptied, but a margin that code wrote while its field was disabled stays and can
// now be edited.
void single_copy::give_up_centring() {
    field("xg")->clear();
    field("yg")->clear();
    for (const QString& name : centring_fields) control<QLineEdit>(name)->setEnabled(true);
    box("inner")->setChecked(false);
}

void single_copy::centre_page_Action() {
    const bool centred = box("centre_page")->isChecked();
    if (centred)
        take_centring("equal_margins");
    else
        give_up_centring();
    // "sheet_centre" takes the new state of "centre_page" on every change, but can still be
    // changed on its own afterwards. Ticking "equal_margins" also gets here, through the unticking
    // in take_centring.
    box("sheet_centre")->setChecked(centred);
    box("sheet_centre")->setVisible(true);
}

void single_copy::equal_margins_Action() {
    if (box("equal_margins")->isChecked())
        take_centring("centre_page");
    else
        give_up_centring();
}

void single_copy::duplex_Action() {
    const bool duplex = box("duplex")->isChecked();
    // A change in either direction drops "flip_back", so no earlier tick comes back when "duplex"
    // is ticked again.
    box("flip_back")->setChecked(false);
    box("flip_back")->setEnabled(duplex);
    // Ticking "duplex" ticks "cut_stack" too, but the box stays enabled and may be unticked.
    // Unticking "duplex" leaves "cut_stack" as it was.
    if (duplex) box("cut_stack")->setChecked(true);
    box("cut_stack")->setEnabled(true);
}

void single_copy::layout_TextChange() {
    QCheckBox* inner = box("inner");
    const bool cut_marks = box("cut_marks")->isChecked();
    const bool manual = !field("layout")->text().isEmpty();
    // With cut marks, any text in "layout" ticks and locks "inner", and no text unticks and frees
    // it. Without cut marks it is unticked and locked.
    inner->setChecked(cut_marks && manual);
    inner->setEnabled(cut_marks && !manual);
}

void single_copy::cut_marks_Action() {
    QCheckBox* inner = box("inner");
    if (!box("cut_marks")->isChecked()) {
        inner->setChecked(false);
        inner->setEnabled(false);
    } else if (!field("layout")->text().isEmpty()) {
        inner->setChecked(true);
        inner->setEnabled(false);
    } else {
        // Unlike layout_TextChange, this only frees the box and keeps its tick, so an "inner" that
        // take_centring ticked survives turning the cut marks on.
        inner->setEnabled(true);
    }
}

void single_copy::opa_Action() {
    box("place_template")->setChecked(true);
    box("place_template")->setVisible(false);
    // Only these two boxes depend on the state of "opa". The rest of the handler runs on ticking
    // and unticking alike, so sizes typed into the four fields below are replaced each time.
    if (box("opa")->isChecked()) {
        box("lmark")->setChecked(false);
        box("toyo")->setChecked(false);
    }
    label("opalabel4")->setText("OPA Dia");
    label("opalabel3")->setText("White Margin");
    // This is a diameter; settings_for_job halves it for opa_radius_pt.
    field("opa_dia")->setText(Module1::convert_units("4mm"));
    field("s_margin")->setText(Module1::convert_units("3mm"));
    field("t_margin")->setText(Module1::convert_units("12.5mm"));
    field("w_margin")->setText(Module1::convert_units("2mm"));
    field("w_margin")->setEnabled(true);
}

void single_copy::BevelButton1_Action() {
    for (const auto& [width, height] : {std::pair{"sh_wd", "sh_ht"}, std::pair{"prt_wd", "prt_ht"}}) {
        // The width is kept aside because the next line overwrites it. The texts are exchanged as
        // typed, so 320 by 450 becomes 450 by 320 with no rounding, for the sheet and for the
        // print size.
        const QString kept = field(width)->text();
        field(width)->setText(field(height)->text());
        field(height)->setText(kept);
    }
    field("sh_wd")->setFocus();
    field("sh_wd")->selectAll();
}

// A set may name a colour the pop-up lacks, which leaves no row chosen: the marks then keep
// the colour they had.
void single_copy::cut_color_picker_Change() {
    auto* picker = control<color_picker>("cut_color_picker");
    // The job reads the colour from the "cut_mark_color" field and not from the pop-up, so each
    // choice has to be copied there.
    if (picker->currentIndex() >= 0) field("cut_mark_color")->setText(picker->color_value(picker->currentIndex()));
}

void single_copy::job_color_picker_Change() {
    auto* picker = control<color_picker>("job_color_picker");
    if (picker->currentIndex() >= 0) field("job_color")->setText(picker->color_value(picker->currentIndex()));
}

void single_copy::init_defaults() {
    fill_rows(popup("set_names"), QStringLiteral("Custom"), Module1::default_group_name);
    fill_rows(popup("plate_names"), QStringLiteral("None"), Module1::default_plate_name);
    // fill_rows left no row chosen, so this is a change and applies the "None" plate at once. The
    // sheet set follows, and load_defaults leaves the keyboard in "sh_wd".
    popup("plate_names")->setCurrentIndex(0);
    // Row 1 is the first stored set; when none is stored, the list holds just "Custom" and row 0
    // is taken.
    popup("set_names")->setCurrentIndex(popup("set_names")->count() > 1 ? 1 : 0);
}

void single_copy::set_names_Change() {
    const int row = popup("set_names")->currentIndex();
    if (row < 0) return;
    // The row is remembered only after its set was applied. If set 2 is shown and set 3 is
    // refused, set_row_shown_ is still 2 and the pop-up goes back there.
    if (load_defaults(popup("set_names")->currentText())) set_row_shown_ = row;
    else choose_again("set_names", set_row_shown_);
}

// The pop-up goes back to the preset the fields show; with none shown yet, to the built-in one,
// which is applied.
void single_copy::choose_again(const char* presets, int row) {
    // Signals are left on here, so the change to row 0 runs the pop-up's handler, which loads the
    // built-in preset and records its row.
    if (row < 0) return popup(presets)->setCurrentIndex(0);
    // Without the blocker the handler would load the old preset again, over whatever was typed
    // since it was first applied.
    const QSignalBlocker keep_fields(popup(presets));
    popup(presets)->setCurrentIndex(row);
}

bool single_copy::load_defaults(const QString& name) {
    QStringList refused;
    const auto fields = sheet_set_assignments(name, popup("set_names")->currentText(), Module1::default_group_name,
                                              Module1::default_group_val, stored_entry(popup("set_names"), &refused));
    // All assignments are worked out before the first one is made, so a set with one bad size
    // leaves every field untouched.
    if (!report_refused(name, refused)) return false;
    for (const preset_assignment& assignment : fields) {
        // The colour goes to the pop-up, whose handler copies it into the field.
        if (assignment.field == QLatin1String("cut_mark_color"))
            control<color_picker>("cut_color_picker")->set_color(assignment.text);
        else
            control<QLineEdit>(assignment.field)->setText(assignment.text);
    }
    // A preset brings no grid of its own here. Emptying the fields after a grid was given lets
    // grid_TextChange return to "Auto Rotate".
    field("columns")->clear();
    field("rows")->clear();
    field("sh_wd")->selectAll();
    field("sh_wd")->setFocus();
    return true;
}

void single_copy::plate_names_Change() {
    const QString name = popup("plate_names")->currentText();
    const int row = popup("plate_names")->currentIndex();
    if (row < 0) return;
    // Nothing in the window may change before this line has passed, since choose_again puts back
    // only the pop-up's row, not the controls below.
    if (!load_plate(name)) return choose_again("plate_names", plate_row_shown_);
    plate_row_shown_ = row;
    field("plate_desc")->clear();
    field("plate_desc")->setEnabled(false);
    field("plate_desc_size")->setEnabled(false);
    for (const char* plate_mark : {"side_lay", "sheet_outline"}) {
        box(plate_mark)->setChecked(false);
        box(plate_mark)->setEnabled(false);
    }
    // The caption is left alone: with a grid given it still reads "Rotate", and rotation_of then
    // takes this tick as rotate, not auto_rotate.
    box("auto_rotate")->setChecked(true);
    box("auto_rotate")->setEnabled(true);
}

bool single_copy::load_plate(const QString& name) {
    // Any spelling such as "none" counts as no plate. This branch empties just the label; the
    // lengths in plate_ keep their values.
    if (name.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) {
        plate_.label.clear();
    } else {
        QStringList refused;
        load_plate_block(name, popup("plate_names")->currentText(), Module1::default_plate_name,
                         Module1::default_plate_val, plate_, stored_entry(popup("plate_names"), &refused));
        if (!report_refused(name, refused)) return false;
    }
    label("plate_label")->setText(plate_.label);
    return true;
}

void single_copy::unit_Change() {
    // Going back to row 0 below runs this handler once more, and this test ends that nested call.
    // With row 0 standing again, the same unit can be picked twice in a row.
    if (popup("unit")->currentIndex() <= 0) return;
    load_units();
    popup("unit")->setCurrentIndex(0);
}

void single_copy::load_units() {
    const QString chosen = popup("unit")->currentText();
    for (QLabel* unit : unit_labels_) unit->setText(chosen);
    // The old unit must be saved before pref_unit is replaced, because the numbers in the fields
    // were typed under it and re_expressed needs it to read them.
    const QString previous = Module1::pref_unit;
    Module1::pref_unit = chosen;
    // The plate's lengths are numbers, so they travel through text and back. QString::number keeps
    // six significant digits: 1234.567 goes in as 1234.57.
    for (double* length : {&plate_.pl_x, &plate_.pl_y, &plate_.pl_o, &plate_.pl_g})
        *length = Module1::val(re_expressed(QString::number(*length), previous));
    for (const char* name : {"sh_wd", "sh_ht", "prt_wd", "prt_ht", "left_margin", "bottom_margin", "bleed",
                             "bleed_length", "bleed_offset", "xg", "yg"})
        field(name)->setText(re_expressed(field(name)->text(), previous));
}

// The dialog gives back its three texts joined by "~"; the description is its first.
void single_copy::Label40_MouseDown() {
    Module1::get_input_text = field("job_desc")->text();
    get_input::instance()->exec();
    // The part before the first "~" is taken, so a description that itself holds "a~b" comes back
    // as "a"; one without the sign comes back whole.
    field("job_desc")->setText(Module1::get_input_text.section(QLatin1Char('~'), 0, 0));
}

void single_copy::PushButton6_Action() {
    // The sizes are stored as typed, without a check; PushButton7_Action judges them when they are
    // loaded.
    const stored_description description{field("job_desc")->text(), field("job_desc_size")->text(),
                                         field("plate_desc")->text(), field("plate_desc_size")->text()};
    if (const auto problem = save_description(Module1::plate_desc_folder.filePath(), description))
        Module1::message(*problem);
}

void single_copy::PushButton7_Action() {
    const QString path = Module1::plate_desc_folder.filePath();
    const auto [description, error, damaged_lines] = load_description(path);
    if (!error.isEmpty())
        Module1::message(QStringLiteral("Unable to read the stored description %1: %2").arg(QDir::toNativeSeparators(path), error));
    // A missing file ends here without a message, since load_description gives neither a
    // description nor an error for it.
    if (!description) return;
    if (!damaged_lines.isEmpty()) Module1::message(damaged_lines_message(path, damaged_lines));
    field("job_desc")->setText(description->job_desc);
    field("plate_desc")->setText(description->plate_desc);
    QStringList refused;
    // Each size is judged on its own, unlike in a preset: a bad "job_desc_size" keeps its field's
    // old text, while a good "plate_desc_size" is still filled in.
    for (const auto& [name, size] : {std::pair{"job_desc_size", description->job_desc_size},
                                     std::pair{"plate_desc_size", description->plate_desc_size}}) {
        if (is_text_size(size)) field(name)->setText(typed_number_text(size));
        else refused << QLatin1String(name) + QStringLiteral(": ") + value_for_message(size);
    }
    if (!refused.isEmpty())
        Module1::message(QStringLiteral("The stored description %1 holds sizes that cannot be used; those fields were left as they were:\n%2")
                             .arg(QDir::toNativeSeparators(path), refused.join(QLatin1Char('\n'))));
}
