#pragma once
// Common ground of the colour pop-ups: a fixed list of named entries with their values, the
// "Custom" entry asking the CMYK dialog for its value each time.
#include <QComboBox>
#include <QStringList>
#include <span>

struct color_entry {
    const char* name;
    const char* value;
};

class color_popup : public QComboBox {
    Q_OBJECT
public:
    // The entry names, which are also the rows' texts, and their values at the same positions.
    // Filled once at creation and never changed, so worker threads may read them.
    QStringList cname;
    QStringList cvalue;

    // The value of the entry at index: its CMYK text or word, for "Custom" the colour the CMYK
    // dialog leaves in Module1::cmyk, and "None" for an index that has no entry (such as -1
    // when nothing is selected).
    QString color_value(qint64 index) const;

protected:
    color_popup(std::span<const color_entry> entries, QWidget* parent);

private:
    void Event_Open(std::span<const color_entry> entries);
};
