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

// The colours of the squares a page shows: "black", "red", "green", "blue", "yellow".
using colours = std::set<std::string>;
// The page as it prints, drawn by the program's own PDF to JPEG and read back from the JPEG by Qt.
colours printed_colours(const std::filesystem::path& file, int page);
// The page as a viewer shows it on screen, drawn by pdftoppm.
colours viewed_colours(const std::filesystem::path& file, int page);

}  // namespace layered_pdf
