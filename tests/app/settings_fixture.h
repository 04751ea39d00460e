#pragma once
// A fresh application-data folder per test, and the program-wide state the launcher reads and
// writes set back to what a new run has.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/recording_answerer.h"
#include "shared/module1.h"

class settings_fixture : public ::testing::Test {
protected:
    settings_fixture() {
        qputenv("XDG_DATA_HOME", data_home.path().toLocal8Bit());
        Module1::pref_unit.clear();
        Module1::start_units.clear();
        Module1::view_imposed = false;
        Module1::openwindows.clear();
        Module1::opa_pref.clear();
        Module1::cnc_pref.clear();
        Module1::plus_pref.clear();
        Module1::square_pref.clear();
        Module1::fonts.clear();
        Module1::pdfo.reset();  // a new run has no engine until its start makes one
    }

    QString settings_folder() const { return data_home.filePath(QStringLiteral("Vintrel ZADUV")); }
    QString settings_file(const QString& name) const { return QDir(settings_folder()).filePath(name); }

    void write_settings_file(const QString& name, const QByteArray& content) {
        QDir().mkpath(settings_folder());
        QFile file(settings_file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray read_file(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir data_home;
    scoped_answerer answers;
};
