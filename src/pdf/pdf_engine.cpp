#include "pdf/pdf_engine.h"

pdf_engine::pdf_engine() = default;
pdf_engine::~pdf_engine() = default;

const std::string& pdf_engine::last_error() const { return last_error_; }
