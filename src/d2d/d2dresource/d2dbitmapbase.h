// D2DBitmapBase: the base of the program's device bitmaps, on CD2DBitmap
// (made without automatic destruction by the target). It keeps the
// subclass's name, prepares the target before a bitmap is made, and
// collects the error text of a failed creation for its owner, which decides
// how to report it (a view draws it in its error overlay).
#pragma once

#include "afx/d2d/bitmap.h"

#include <QString>

#include <utility>

class CBitmapRenderTarget;

namespace Kestrova {

inline constexpr unsigned idRenderTargetNull = 6562;
inline constexpr unsigned idRenderTargetInvalid = 6563;

class D2DBitmapBase : public CD2DBitmap {
public:
    D2DBitmapBase(CRenderTarget* target, QString className);
    ~D2DBitmapBase() override;

    const QString& className() const { return className_; }
    bool hasDeviceError() const { return hasDeviceError_; }
    const QString& errorText() const { return errorText_; }

    // True when a bitmap can be made on target; the target is set to 96 DPI.
    bool PrepareTarget(CRenderTarget* target);
    void ClearError();
    // The text of a failed call's result replaces the collected text and
    // marks the failure as the device's.
    void SetError(HRESULT hr);
    // Each on a line of its own; id 0 or an empty text adds nothing.
    void AppendErrorId(unsigned id);
    void AppendErrorText(const QString& text);
    // The collected text and the device flag; both are cleared when there
    // was a text.
    std::pair<QString, bool> TakeErrorText();
    // Ends the drawing of a picture made for this bitmap and takes the
    // picture as its content; a failure's text is this bitmap's error.
    HRESULT TakePicture(CBitmapRenderTarget& picture);

private:
    QString className_;
    bool hasDeviceError_ = false;
    QString errorText_;
};

} // namespace Kestrova
