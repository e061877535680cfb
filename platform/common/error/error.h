// Errors of common that callers catch, and the message boxes that tell the
// user about them.
#pragma once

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

// A message box with the error icon and an OK button; answers the button.
// Without a display the text goes to standard error (afx's AfxMessageBox).
int ErrMessageBox(const QString& text);

// A message box of the given type (MB_OK, MB_YESNO, ... of afx); answers the button.
int ShowMessageBox(const QString& text, unsigned type);

} // namespace Kestrova
