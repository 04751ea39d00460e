#pragma once
// The pictures of an album's image cells made ready for the PDF, in drawing order: a JPEG that
// the page can take as it is goes in by its file; any other is read, turned upright, cut to its
// part of a split image, brought down to the job's resolution at the size it is drawn and
// encoded again. Several pictures are made at once on worker threads while the writer, which
// stays sequential, draws the earlier ones; only a few finished pictures wait at any time, so
// memory follows the pictures in flight, not the length of the album.
#include <QSizeF>
#include <QString>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pdf/image_embed.h"

class album_orientation;

// One image cell's picture.
struct image_request {
    QString file;          // native path of the input picture
    int parts = 1;         // parts the picture is split into
    int part = 1;          // this cell's part, from 1
    int res_ppi = 0;       // the picture's listed resolution: the overlap's length in pixels
    QSizeF placed_pt;      // the size it is drawn at, overlap included: the resolution limit's base
    QString split_file;    // where its split-page JPEG goes; empty for none
};

struct prepared_image {
    QString file;          // non-empty: the picture goes in by this file, unchanged
    std::string bytes;     // otherwise its encoded bytes (a JPEG)
    std::optional<flate_image> flate;  // or, for a picture that is no JPEG, its image data itself
    QString problem;       // why it could not be made (unreadable file, split page not written)
};

struct image_preparation_options {
    const album_orientation* orientation = nullptr;
    QString unit;                 // the unit of extend_image
    double extend_image = 0;      // overlap of split parts across the spine
    int quality = 90;             // JPEG quality of re-encoded pictures and split pages
    int max_res = 0;              // pixels per inch at the placed size; 0: no limit
};

// Makes the pictures of a run of requests for one file (the parts of a split picture read it
// once). Never throws: a failure is kept in the picture's problem.
std::vector<prepared_image> prepare_images(const std::vector<image_request>& run,
                                           const image_preparation_options& options);

class image_prefetch {
public:
    // Starts making the pictures on `workers` threads (at least one).
    image_prefetch(std::vector<image_request> requests, image_preparation_options options, int workers);
    ~image_prefetch();  // stops the workers; pictures not taken are dropped
    image_prefetch(const image_prefetch&) = delete;
    image_prefetch& operator=(const image_prefetch&) = delete;

    // The k-th picture (requests in order, each taken once, k rising); waits until it is made.
    prepared_image take(std::size_t k);

    // Workers for `requests` pictures of about `bytes_per_picture` decoded bytes each.
    static int workers_for(std::size_t requests, std::int64_t bytes_per_picture);

private:
    void work();
    std::vector<std::vector<image_request>> runs_;
    std::vector<std::size_t> run_start_;  // first request index of each run
    image_preparation_options options_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_run_ = 0;     // the next run a worker takes
    std::size_t taken_ = 0;        // requests handed to the writer
    std::size_t ahead_limit_ = 1;  // requests made or in the making beyond taken_
    std::map<std::size_t, prepared_image> ready_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
