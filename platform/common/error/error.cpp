/*
 * Builds the one-line text of an image file error, dropping path and separator when path is empty.
 */
#include "common/error/error.h"

namespace Kestrova {

ImageFileError::ImageFileError(const QString& path, const QString& reason)
    : std::runtime_error((path.isEmpty() ? reason : path + QStringLiteral(": ") + reason).toStdString()), path_(path),
      reason_(reason)
{
}

} // namespace Kestrova
