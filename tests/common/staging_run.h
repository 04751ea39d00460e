#pragma once
// Runs of another process into a staged output folder (staging_run.cpp): one that crashed and
// left its hidden folder, and one still writing its hidden folder while a test's job runs.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The hidden folder a run for `folder` left when it was killed, a file written in it; empty when
// the run did not get that far.
inline QString crashed_staging_run(const QString& folder) {
    QProcess run;
    run.start(QStringLiteral(ZADUV_STAGING_RUN), {"crash", folder});
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::CrashExit) return {};
    return QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
}

// A run for `folder` writing its hidden folder for as long as the object lives.
class running_staging_run {
public:
    explicit running_staging_run(const QString& folder) {
        run_.start(QStringLiteral(ZADUV_STAGING_RUN), {"hold", folder});
        while (!run_.canReadLine() && run_.waitForReadyRead(60000)) {
        }
        path_ = QString::fromLocal8Bit(run_.readLine()).trimmed();
    }
    ~running_staging_run() {
        run_.closeWriteChannel();
        run_.waitForFinished(60000);
    }
    running_staging_run(const running_staging_run&) = delete;
    running_staging_run& operator=(const running_staging_run&) = delete;

    // Its hidden folder; empty when the run did not make it.
    const QString& path() const { return path_; }

private:
    QProcess run_;
    QString path_;
};
