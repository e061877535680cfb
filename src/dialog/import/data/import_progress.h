// The output of an import worker: its progress object (the step count and
// go-on test the conversion reports to, the status text and the error
// text), the lines of its trace log and the status text writer.
#pragma once

#include "lib/simd/image/import/import_progress_interface.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace Kestrova {

class ProgressDlg;

// One checkpoint line: tag "(" number ")" CR LF; nothing for a null log.
void writeLogNumber(std::FILE* log, const char* tag, std::uint32_t number);
// The text in the locale's multibyte form and CR LF; nothing for a null
// log, an empty text or one that does not convert.
void writeLogText(std::FILE* log, const QString& text);
// 38 '-' and CR LF; nothing for a null log.
void writeLogSeparator(std::FILE* log);
// With a string id: status := prefix, a blank and the string's text. Then
// shows the status in the dialog when one is given.
void setProgressStatus(ProgressDlg* dialog, QString& status, const QString& prefix, unsigned id);

class ImportProgress : public SIMD::Raster::Import::import_progress_interface {
public:
    // runFlag is the job's (a preview's own byte, 1); lock guards the
    // status and the dialog, which may be shared with the job's window.
    ImportProgress(const std::atomic<std::uint8_t>* runFlag, std::mutex* lock, QString* status, QString* errorText,
                   QString* prefix, std::FILE* log, ProgressDlg* dialog);

    // By one step below 2, else by count, when a dialog is attached.
    void step(const std::int32_t& count) override;
    // False when an attached dialog was cancelled, else the run flag.
    bool goOn() override;
    // Nothing for id 0; else setProgressStatus under the lock.
    void SetStatus(unsigned id);

    QString& errorText() { return *errorText_; }
    const QString& prefix() const { return *prefix_; }
    std::FILE* log() const { return log_; }
    void log(const char* tag, std::uint32_t number) const { writeLogNumber(log_, tag, number); }

private:
    const std::atomic<std::uint8_t>* runFlag_;
    std::mutex* lock_;
    QString* status_;
    QString* errorText_;
    QString* prefix_;
    std::FILE* log_;
    ProgressDlg* dialog_;
};

} // namespace Kestrova
