// Errors of common that callers catch, and the family that reports them:
// result codes and checks (result.h), reports and trace names (report.h),
// the catch ladder (ladder.h), message boxes and the wait cursor
// (message_box.h), the error window (error_msg_dlg.h) and the progress
// window (progress_dlg.h).
#pragma once

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/error/report.h"
#include "common/error/result.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace Kestrova {

// A file that could not be read or written as an image. what() is
// "<path>: <reason>"; reason() is the part after the path ("not a PNG
// file", "truncated", "image too large", ...).
class ImageFileError : public std::runtime_error {
public:
    ImageFileError(const QString& path, const QString& reason);
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

} // namespace Kestrova
