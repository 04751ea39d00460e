#pragma once
// Why a file could not be written, in the words of the one who runs the job: a file-size limit or
// a full temporary folder says which, where the system says only "File too large" or "No space
// left on device" and a library adds where in its own code it noticed.
#include <exception>
#include <filesystem>
#include <string>

// Thrown while qpdf writes a document: qpdf wraps a std::runtime_error from a stream into its own
// message about object numbers ("… for 4 0 R"); this one reaches the user as it is.
class document_write_error : public std::exception {
public:
    explicit document_write_error(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Why a write failed with the system's error `error`: where the file size limit set for this
// program stopped it, that limit; else the system's reason.
std::string write_failure_reason(int error);

// The same for data held in the temporary folder `folder` until a document is written: a full
// disk there names that folder, which is no folder the user chose.
std::string temporary_write_failure_reason(int error, const std::filesystem::path& folder);

// What went wrong, from a library's exception: GraphicsMagick's "… reported by
// magick/blob.c:3094 (OpenBlob)", where in its own code it noticed, is left out.
std::string plain_reason(const std::exception& e);
