#pragma once
// The names an album job writes under: the group's PDF file, a face's PDF file in per-face
// output and a split page's JPEG file, each kept inside the output folder.
#include <QString>
#include <optional>
#include <vector>

// The child `file_name` of `folder`, or nullopt when it would lie anywhere else: a name that
// file_name_problem refuses (a separator, ":", a control character, "." or "..").
std::optional<QString> path_in_folder(const QString& folder, const QString& file_name);

// Combined output: album + "_" + the group's name when the job is saved by substrate or
// lamination, else album + "_" + the page selection as typed ("," as "_", ":" as " to ").
QString group_file_name(const QString& zaduv, const QString& group_name, bool separated,
                        const QString& selection_typed);

// Per-face output: the face's first image's name without extension, + "_" + part when the image
// is split, + ".pdf".
QString face_file_name(const QString& image_file, qint64 parts, qint64 part);

// Per-face output, a two-sided sheet with one side without a picture: each side takes the name of
// the picture side's file, "_front" or "_back" added.
QString sheet_side_file_name(const QString& picture_side_name, bool front);

// Per-face output puts each face's place in the job's print order, from 1, before its name:
// written with `digits` digits and a blank, "07 Ankunft.pdf", so that plain byte order and a file
// manager's natural order both list the files as they are to be printed, front before back.
QString numbered_face_file_name(int face, int digits, const QString& name);
// The digits the face numbers of a job of `faces` faces are written with: two at least.
int face_number_digits(qsizetype faces);

// A sheet face to be named: its cells' pages (0 for an empty cell), its name after its picture
// (none when it is not written) and the page that places it in the album: its first page, or
// for a blank side of a two-sided sheet the first page of the other side.
struct face_to_name {
    std::vector<int> pages;
    std::optional<QString> name;
    int anchor_page = 0;
};

// The numbered names of a job's faces, given the faces the whole album is printed on. The whole
// album's faces are numbered in print order. A face of the job that the whole album has too
// (the same pages in the same cells; a face given twice is the whole album's once) takes the
// whole album's name, so that printing it again replaces its file. Any other face takes the
// number of the whole album's face holding its anchor page and a number of its own after a
// "-", "03-1 p2.pdf": it sorts beside that face and meets no name of the whole album.
std::vector<std::optional<QString>> job_face_names(const std::vector<face_to_name>& whole_album,
                                                   const std::vector<face_to_name>& job);

// "Page_" + album page + ".jpg".
QString split_page_file_name(int page_no);
