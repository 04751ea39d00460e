// The album window's length fields, the sheet and album sizes with the controls that follow them,
// the fit-in-pages sizing and the LAYOUT switches.
#include "shared/module1.h"
#include "zaduv/model/album_list_edits.h"
#include "zaduv/model/fit_pages.h"
#include "zaduv/window/event_watcher.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"
#include "zaduv/window/unit_suffix.h"

namespace {

double number_in(const QLineEdit* field) { return Module1::val(field->text()); }

// Mark styles need a sheet to place them on; a change of the sheet asks for a new choice before
// the style's sizes can be saved again.
void follow_sheet_size(image_pdf& window) {
    const bool given = number_in(window.sh_wd()) > 0 && number_in(window.sh_ht()) > 0;
    for (int index = 0; QRadioButton* style = window.opa_cnc(index); ++index) style->setEnabled(given);
    window.save_opa_button()->setEnabled(false);
    if (given) window.fill_color_picker()->setEnabled(true);
}

void follow_album_size(image_pdf& window) {
    const bool given = number_in(window.alb_wd()) > 0 || number_in(window.alb_ht()) > 0;
    if (given) {
        if (window.file_list()->rowCount() == 0) {
            window.check_size()->setChecked(true);
            window.split_jpeg()->setChecked(true);
        }
        window.check_size()->setEnabled(true);
    } else {
        window.check_size()->setChecked(false);
        window.check_size()->setEnabled(false);
    }
    const bool complete = !window.alb_wd()->text().isEmpty() && !window.alb_ht()->text().isEmpty();
    if (!complete) window.blanks()->setCurrentIndex(0);
    window.blanks()->setEnabled(complete);
}

QList<fit_row> image_rows(const image_pdf& window) {
    QList<fit_row> rows;
    const QTableWidget* list = window.file_list();
    for (int row = 0; row < list->rowCount(); ++row)
        rows << fit_row{cell_text(list, row, width_column), cell_text(list, row, height_column),
                        Module1::val(cell_text(list, row, split_column))};
    return rows;
}

// Every image row spans its Split of album pages of the size the fields now hold, but one whose
// sizes were typed by hand: those stay until the user, asked once, has them measured again.
void size_image_rows(image_pdf& window) {
    QTableWidget* list = window.file_list();
    for (int row = 0; row < list->rowCount(); ++row) {
        if (hand_sized(list, row)) continue;
        const fit_row sized = row_size(window.alb_wd()->text(), window.alb_ht()->text(),
                                       Module1::val(cell_text(list, row, split_column)), window.horizontal_album());
        set_cell(list, row, width_column, sized.width);
        set_cell(list, row, height_column, sized.height);
    }
}

fit_request fit_request_of(const image_pdf& window) {
    return {.sheets = window.fit_page()->text(),
            .total_pages = static_cast<int>(window.data.pages.total_pages),
            .sheet_width = number_in(window.sh_wd()),
            .sheet_height = number_in(window.sh_ht()),
            .album_width = window.alb_wd()->text(),
            .album_height = window.alb_ht()->text(),
            .bind_margin = number_in(window.bind_margin()),
            .extend_image = number_in(window.extend_image()),
            .gutter_x = number_in(window.gutter_x()),
            .gutter_y = number_in(window.gutter_y()),
            .desc_margin = number_in(window.desc_margin()),
            .desc_loc = window.desc_loc()->currentText(),
            .horizontal = window.horizontal_album(),
            .duplex = window.duplex()->isChecked(),
            .one_side = window.one_side()->isChecked(),
            .inch = Module1::val(Module1::convert_units(QStringLiteral("1in"))),
            .rows = image_rows(window)};
}

// Each number of sheets is fitted from the sizes the user had when entering the empty field.
void fit_in_sheets(image_pdf& window) {
    image_pdf_data& data = window.data;
    data.img_scale = 1.0;
    if (data.scale_change) {
        window.alb_wd()->setText(data.old_wd);
        window.alb_ht()->setText(data.old_ht);
        window.bind_margin()->setText(data.old_bm);
        window.extend_image()->setText(data.old_ext);
    }
    size_image_rows(window);
    window.Label38()->setText(sheets_caption(window.fit_page()->text()));
    if (window.fit_page()->text().isEmpty()) return;
    const std::optional<fit_result> fit = fit_in_pages(fit_request_of(window));
    if (!fit) return;
    data.img_scale = fit->scale;
    window.rows()->setText(QString::number(fit->rows));
    window.columns()->setText(QString::number(fit->columns));
    window.alb_wd()->setText(fit->album_width);
    window.alb_ht()->setText(fit->album_height);
    size_image_rows(window);
    if (fit->bind_margin) window.bind_margin()->setText(*fit->bind_margin);
    if (fit->extend_image) window.extend_image()->setText(*fit->extend_image);
}

void remember_sizes(image_pdf& window) {
    if (!window.fit_page()->text().isEmpty()) return;
    image_pdf_data& data = window.data;
    data.old_wd = window.alb_wd()->text();
    data.old_ht = window.alb_ht()->text();
    data.old_bm = window.bind_margin()->text();
    data.old_ext = window.extend_image()->text();
    data.scale_change = true;
}

}  // namespace

bool image_pdf::horizontal_album() const { return hor_ver()->currentText() == QLatin1String("Hor"); }

void image_pdf::attach_setting_handlers() {
    // The binding margin first keeps the image extension in step: it is there only beside a
    // binding margin, and emptying the margin empties it. Connected before the unit rule, so the
    // test sees the text as typed and the nested run after a conversion sees the result.
    connect(bind_margin(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) extend_image()->clear();
        extend_image()->setEnabled(!text.isEmpty());
    });
    for (QLineEdit* field : {s_margin(), t_margin(), w_margin(), opa_dia(), gutter_x(), gutter_y(), columns(),
                             rows(), left_margin(), top_margin(), desc_margin(), bind_margin(), extend_image(),
                             sh_wd(), sh_ht(), alb_wd(), alb_ht()})
        follow_unit_suffix(field);
    for (QLineEdit* points : {font_size(), dp_sizef(), dp_sizeb()}) follow_decimal_comma(points);
    for (QLineEdit* sheet : {sh_wd(), sh_ht()})
        connect(sheet, &QLineEdit::textChanged, this, [this] { follow_sheet_size(*this); });
    for (QLineEdit* album : {alb_wd(), alb_ht()})
        connect(album, &QLineEdit::textChanged, this, [this] { follow_album_size(*this); });

    connect(fit_page(), &QLineEdit::textChanged, this, [this] { fit_in_sheets(*this); });
    event_watcher::watch(fit_page(), QEvent::FocusIn, [this] { remember_sizes(*this); });
    connect(auto_fit(), &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked || (number_in(rows()) != 0 && number_in(columns()) != 0)) return;
        Module1::message(QStringLiteral("Rows and Columns must be specified"));
        auto_fit()->setChecked(false);
    });
    connect(centre_image(), &QCheckBox::toggled, this, [this](bool checked) {
        constexpr int in_binding_margin = 3;
        constexpr int at_top_and_bottom = 2;
        if (checked && desc_loc()->currentIndex() != in_binding_margin) desc_loc()->setCurrentIndex(at_top_and_bottom);
    });

    connect(head(), &QCheckBox::toggled, this, [this](bool checked) { row_col()->setEnabled(checked); });
    connect(centre_page(), &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked) return;
        gutter_x()->clear();
        gutter_y()->clear();
    });
    // Cut and stack needs the other side of the sheet or at least two sheets to stack.
    connect(cut_stack(), &QCheckBox::toggled, this, [this](bool checked) {
        if (checked && !duplex()->isChecked() && number_in(fit_page()) < 2) cut_stack()->setChecked(false);
    });
}
