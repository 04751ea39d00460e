#pragma once
// A FIFO the program must never read, watched so that a program that reads it all the same fails
// its test within seconds instead of waiting for ever (and the suite with it, until its time
// limit). The watch holds both ends of the FIFO open, so opening it never waits for a writer, and
// puts one byte into it: a reader takes that byte and then waits for more, so a byte gone means
// the FIFO was read. The watchdog looks every few seconds; once the byte is gone it closes the
// watch's ends, which gives the waiting reader its end of file, and the test goes on to fail.
#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

class fifo_watch {
public:
    explicit fifo_watch(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK)) {
        if (fd_ < 0 || ::write(fd_, "x", 1) != 1) return;
        watchdog_ = std::thread([this] { watch(); });
    }
    ~fifo_watch() { end(); }
    fifo_watch(const fifo_watch&) = delete;
    fifo_watch& operator=(const fifo_watch&) = delete;

    bool holds() const { return watchdog_.joinable(); }

    // Ends the watch: true when something read the FIFO while it was watched.
    bool was_read() {
        end();
        return read_;
    }

private:
    static constexpr std::chrono::seconds look_every{3};

    // Under the lock.
    bool byte_gone() const {
        int waiting = 0;
        return fd_ >= 0 && ::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0;
    }
    void close_ends() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void watch() {
        std::unique_lock lock(mutex_);
        while (!ended_) {
            if (ended_changed_.wait_for(lock, look_every, [this] { return ended_; })) break;
            if (byte_gone()) {
                read_ = true;
                close_ends();
                return;
            }
        }
    }

    void end() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        ended_changed_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
        std::lock_guard lock(mutex_);
        if (byte_gone()) read_ = true;
        close_ends();
    }

    int fd_;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable ended_changed_;
    bool ended_ = false;
    bool read_ = false;
};
