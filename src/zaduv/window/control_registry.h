#pragma once
// A window's controls by name, and the members of a control array by name and index. Entries
// are made once, while the window builds its controls, and never change afterwards.
#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

class control_registry {
public:
    struct entry {
        QString name;
        int index;  // no_index for a single control
        QObject* control;
    };

    void add(const QString& name, int index, QObject* control);

    // The control registered under the name; nullptr when there is none.
    QObject* by_name(const QString& name) const;
    // The array member of that name and index; nullptr for an index past the last member.
    QObject* by_name_index(const QString& name, int index) const;

    // In creation order.
    const std::vector<entry>& entries() const { return entries_; }

private:
    std::vector<entry> entries_;
    QHash<QString, QObject*> singles_;
    QHash<QPair<QString, int>, QObject*> members_;
};
