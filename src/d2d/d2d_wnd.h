// D2DWnd: the base of the program's windows that paint through the class
// library's Direct2D support (CWnd on its QWidget). It switches the support
// on when the window is made, hands each AFX_WM_DRAW2D to Draw with the
// window's render target, and takes the keyboard focus after a left-button
// release. Qt offers no pen gestures to switch off, so the gesture query of
// the pen service has nothing to answer here.
//
// D2DBitmapBase: the base of the program's device bitmaps (CD2DBitmap,
// never destroyed by its target): the subclass's name, the preparation of
// the target before a bitmap is made, and the error text of a failed
// creation, one text a line, which the owning window takes and reports.
#pragma once

#include "afx/d2d/bitmap.h"
#include "afx/wnd/wnd.h"

#include <QString>

namespace Kestrova {

class D2DWnd : public CWnd {
    DECLARE_DYNAMIC(D2DWnd)
public:
    D2DWnd();

    // Draws one frame on target; the subclass's.
    virtual void Draw(CRenderTarget* target) = 0;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnDestroy() override;

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

protected:
    LRESULT OnDraw2D(WPARAM wParam, LPARAM lParam);
};

class D2DBitmapBase : public CD2DBitmap {
public:
    D2DBitmapBase(CRenderTarget* target, const QString& name);
    ~D2DBitmapBase() override;

    // True when a bitmap can be made on target; a target at another
    // resolution is set to 96 x 96 DPI.
    bool PrepareTarget(CRenderTarget* target);
    void ClearError();
    // The system's text of hr replaces the error text; a device error.
    void SetError(HRESULT hr);
    void AppendErrorId(unsigned id);
    void AppendErrorText(const QString& text);
    // The error text, and whether it came from a device error; both are
    // cleared when there was a text.
    QString TakeErrorText(bool& deviceError);

    const QString& className() const { return className_; }
    bool hasDeviceError() const { return hasDeviceError_; }
    const QString& errorText() const { return errorText_; }

private:
    QString className_;
    bool hasDeviceError_ = false;
    QString errorText_;
};

} // namespace Kestrova
