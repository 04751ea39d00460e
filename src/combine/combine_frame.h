#pragma once
// The frame every combining operation runs in: import settings, checked opens, the output
// refused over an input, and a failure that drops the document unwritten with its reason.
#include <optional>

#include "combine/combine_geometry.h"
#include "combine/combine_operations.h"

class combine_frame {
public:
    combine_frame(pdf_engine& engine, const combine_files& files, const combine_events& events);
    ~combine_frame();  // closes the import files still open

    pdf_engine& engine;
    const combine_files& files;
    combine_result result;

    void caption(const QString& text) const;
    void row_reached(int row) const;
    void progress(int value, int maximum) const;
    bool confirm(const QString& question) const;

    // The operation's outputs are all known before it writes: none may name an input, and no
    // two may name one file.
    bool outputs_clear(const std::vector<std::filesystem::path>& outputs);

    struct opened {
        int handle;
        int pages;
    };
    // Opens a file as the current import file; a file without pages fails too.
    std::optional<opened> open(const std::filesystem::path& file);
    bool select(int handle);  // makes an open file current again
    bool close(int handle);

    bool begin(const std::filesystem::path& output);
    bool finish();  // writes the document begun last
    // Counts an engine call: false, with the document dropped, when it failed or the operation
    // was stopped.
    bool check(bool succeeded);
    combine_result succeed();
    combine_result fail();
    combine_result refuse(const QString& problem);
    // A refusal followed by the operation's failure text, as a join file of several pages is told.
    combine_result refuse_then_fail(const QString& problem);

private:
    const combine_events& events_;
    std::vector<int> open_handles_;
    std::filesystem::path output_;
};

// The file's name without its folder, as messages name it.
QString name_of(const std::filesystem::path& file);

// The visible size of a page of the current import file, as it lies (shown_page_size); 0 by 0
// when the box that counts is missing.
laid_size visible_size(pdf_engine& engine, int page);
