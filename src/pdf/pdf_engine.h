#pragma once
// The PDF engine: documents, pages, import files, templates, drawing, text, images, rendering.
// Plain C++ without Qt. Every public call is safe in every state and never throws.
#include <string>

class pdf_engine {
public:
    pdf_engine();
    ~pdf_engine();
    pdf_engine(const pdf_engine&) = delete;
    pdf_engine& operator=(const pdf_engine&) = delete;

    const std::string& last_error() const;

private:
    std::string last_error_;
};
