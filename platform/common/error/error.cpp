#include "common/error/error.h"

#include "afx/app/winapp.h"

namespace Kestrova {

ImageFileError::ImageFileError(const QString& path, const QString& reason)
    : std::runtime_error((path.isEmpty() ? reason : path + QStringLiteral(": ") + reason).toStdString()),
      path_(path), reason_(reason)
{
}

int ErrMessageBox(const QString& text) { return AfxMessageBox(text, MB_OK | MB_ICONERROR); }

int ShowMessageBox(const QString& text, unsigned type) { return AfxMessageBox(text, type); }

} // namespace Kestrova
