#pragma once
// The checks an album job must pass before it starts, each refusal with the message it shows.
#include <QString>
#include <QStringList>

struct album_start_input {
    int image_rows = 0;
    QString first_split;          // "Split" of the first image-list row
    QStringList paper;            // substrate names
    QStringList page_substrates;  // PAGE INFO column 2, one per page
    QString sheet_width, sheet_height;
    bool trans = false, duplex = false, separate_substrate = false;
    // When the job is saved by substrate or lamination: the names the output groups that receive
    // pages are saved under, and what they are ("The substrate", "The lamination").
    QStringList group_names;
    QString group_kind;
    // The job prints the pages "Select Pages" names (not when every album page gets a sheet of
    // its own): the field's text, its expansion, the album's page count and the pages earlier
    // jobs printed, which "Others" leaves out.
    bool prints_selection = false;
    QString selection;
    QString selection_pages;
    qint64 total_pages = 0;
    QStringList printed_pages;
};

// The message of the first check that fails; empty when the job may start.
QString album_start_refusal(const album_start_input& input);
