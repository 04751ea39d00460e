#pragma once
// A book whose pages draw through layers (optional content), and independent readers of what a
// file says of its layers and of what its pages show as they print and as they are viewed.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace layered_pdf {

struct book_options {
    std::string prefix;         // the layers are "<prefix> notes", "<prefix> proof" and "<prefix> die line"
    int pages = 2;
    bool starts_off = false;    // the file starts every layer off and names the ones shown
    std::string page_mode;      // "/UseOutlines" (with a bookmark per page), "/UseOC", or none
};

// Pages of 200 x 300 points, each with a black square of plain ink and three squares in layers:
// - "<prefix> notes", red, and a printing stamp in it, yellow: shown on screen, never printed
//   (its print state is off and the printing event follows it);
// - "<prefix> proof", green, a form drawn under its layer: off;
// - "<prefix> die line", blue: shown and printed, and locked.
// The layers panel lists the die line, then the title "Review" over the notes and the proof.
void write_book(const std::filesystem::path& file, const book_options& options);

// One layer of a page of squares: a square of its colour drawn through it. Layers of one name
// have equal dictionaries, in one file as across files, as a layout program writes them.
struct square_layer {
    std::string name;
    std::string colour;  // "red", "green", "blue", "yellow" or "cyan"
    bool on = true;
};

struct squares_options {
    std::vector<square_layer> layers;
    bool starts_off = false;  // the file starts every layer off and names the ones shown
    std::vector<std::vector<int>> radio_groups;  // layers by their place in `layers`
};

// One page of 200 x 300 points with a square per layer, side by side.
void write_squares(const std::filesystem::path& file, const squares_options& options);

// A job of three files whose layers share a name, each file's page showing only its layer that is
// on: a.pdf "Notes" on (red); b.pdf "Notes" off (blue) and "Alt" on (green), in one radio group;
// c.pdf starting every layer off, with "Shown" on (cyan) and "Notes" off (yellow).
std::vector<std::filesystem::path> write_notes_job(const std::filesystem::path& folder);
// Its layers as layers_of reads them, in the files' order.
std::vector<std::string> notes_job_layers();
// A file as another program writes it: "Notes" on (red) and another "Notes" off (blue), their
// dictionaries equal.
void write_two_notes(const std::filesystem::path& file);

// Each layer of the file's /OCProperties as `qpdf --json` reads it, in the file's order:
// "<name>: on|off[, not printed][, follows printing][, locked]".
std::vector<std::string> layers_of(const std::filesystem::path& file);
// An entry of the default layer configuration as `qpdf --json` reads it, "/Order" (the layers
// panel), "/RBGroups", "/AS", ...: layers by name, texts in quotes, names as written, arrays in
// [ ], an automatic state as its event and its layers.
std::string layer_setting(const std::filesystem::path& file, const std::string& key);
// The catalog's /PageMode ("/UseOutlines"), empty when it has none.
std::string page_mode_of(const std::filesystem::path& file);
// Each layer `mutool draw -Y` lists: "<name>: on|off".
std::vector<std::string> mutool_layers(const std::filesystem::path& file);

// Whether no two layers of the file's /OCProperties have equal dictionaries, as `qpdf --json`
// reads them.
bool layer_dictionaries_differ(const std::filesystem::path& file);
// What a layer's dictionary says to every reader, as `qpdf --json` reads it: its name, intent and
// usage, "<name>[ intent <intent>][ usage <usage>]", in the file's order.
std::vector<std::string> layer_meanings(const std::filesystem::path& file);

// The colours of the squares a page shows: "black", "red", "green", "blue", "yellow", "cyan".
using colours = std::set<std::string>;
// The page as it prints, drawn by the program's own PDF to JPEG and read back from the JPEG by
// GraphicsMagick.
colours printed_colours(const std::filesystem::path& file, int page);
// What the pages of write_notes_job's files show, page by page, and write_two_notes's page.
const std::vector<colours> notes_job_pages{{"red"}, {"green"}, {"cyan"}};
const colours two_notes_page{"red"};
// The squares a JPEG shows, read back by GraphicsMagick.
colours jpeg_colours(const std::filesystem::path& jpeg);
// The page as a viewer shows it on screen, drawn by pdftoppm.
colours viewed_colours(const std::filesystem::path& file, int page);

}  // namespace layered_pdf
