#pragma once
// qpdf's output on its way into a PDF file.
//
// qpdf holds every stream's data in memory, twice, while it writes it: for a photo album that is
// most of the work. A stream whose bytes come whole from elsewhere (a JPEG file that passes
// through) is therefore given to qpdf as a short marker, and this output copies the real bytes
// into the file in the marker's place, correcting the stream's /Length, the cross-reference
// table and startxref to match. It also sets the document's /ID from a digest of what it wrote.
//
// The document must be written by QPDFWriter with a static /ID (setStaticID), without object
// streams, encryption or linearization, so that it ends in a classic cross-reference table; the
// output checks each layout it relies on and fails the write when qpdf laid the file out otherwise.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <qpdf/Pipeline.hh>

class pdf_file_output : public Pipeline {
public:
    using sink = std::function<void(std::string_view)>;
    // Bytes that go into the file in place of a marker.
    struct splice {
        std::uintmax_t length = 0;
        std::size_t digest = 0;                     // stands for the bytes in the document's /ID
        std::function<void(const sink& out)> copy;  // gives `out` `length` bytes, or throws
    };

    // `file` is empty and open for update; everything goes through its descriptor.
    explicit pdf_file_output(std::FILE* file);

    // The data to give qpdf for the stream whose bytes `bytes` copies in; all markers have one length.
    std::string marker_for(splice bytes);

    void write(const unsigned char* data, size_t length) override;
    // The file is finished by complete(), once qpdf's write has returned.
    void finish() override {}
    // After qpdf has written the document: the rest of the file, with its /ID and offsets.
    void complete();

private:
    void splice_markers();
    void splice_at(std::size_t at);
    void digest(std::string_view bytes);
    void put(std::string_view bytes);  // digested and written
    void correct_cross_references(std::uint64_t xref_at);
    // How far the byte at qpdf's offset moved in the file.
    std::int64_t moved(std::uint64_t qpdf_offset) const;

    int fd_;
    std::string marker_prefix_;  // unique to this write
    std::vector<splice> splices_;
    std::size_t spliced_ = 0;
    std::string held_;               // received from qpdf, not yet in the file
    std::uint64_t held_from_ = 0;    // qpdf's offset of held_[0]
    std::size_t scanned_ = 0;        // held_ before this holds no marker start
    // (qpdf's offset of a marker, how far everything after it moved in the file)
    std::vector<std::pair<std::uint64_t, std::int64_t>> shifts_;
    std::uint64_t digest_low_ = 0xCBF29CE484222325ull;
    std::uint64_t digest_high_ = 0;
};
