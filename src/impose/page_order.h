#pragma once
// Which input page goes into which cell of which sheet side. Pure: the one question, whether
// blank pages may be added, is asked through a callback.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "impose/impose_settings.h"

struct page_order_request {
    repeat_mode repeat = repeat_mode::repeat_off;
    bool duplex = false;
    bool cut_stack = false;
    int pages = 0;  // n, at least 1
    int ocol = 1, orow = 1;
};

struct page_order {
    std::vector<int> sequence;            // `p_p` from position 1; 0 is a blank position
    std::vector<std::vector<int>> sides;  // `ipage`: per side, the cells in laying-out order
    bool first_page_rotation = false;     // "Page Wise" places every page with page 1's rotation
};

struct page_order_outcome {
    std::optional<page_order> order;
    QString problem;  // a message to show; empty when the user declined the blank pages
};

// `accept_blanks(b)` asks whether b blank pages may be added at the end ("Repeat Off").
page_order_outcome order_pages(const page_order_request& request, const std::function<bool(int)>& accept_blanks);

// "1 3 5 0": a side's cells as the system lists them.
QString side_text(const std::vector<int>& cells);
