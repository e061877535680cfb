// D2DWnd: the base of the program's child windows that paint through the
// drawing facade, on CWnd. Creation switches the window's render-target
// support on; each paint reaches Draw with the window's target; a left
// button release takes the keyboard focus. (The pen-gesture query of other
// platforms has no counterpart here.)
#pragma once

#include "afx/wnd/wnd.h"

#include <QString>

class CRenderTarget;

namespace Kestrova {

class D2DWnd : public CWnd {
    DECLARE_DYNAMIC(D2DWnd)
public:
    D2DWnd();
    ~D2DWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // A visible child of parent (its object name: name) with an empty
    // rectangle, painted opaque; the owner places it. False on failure.
    bool CreateChild(CWnd* parent, UINT id, const QString& name);

    // One frame into the window's target; every subclass supplies it.
    virtual void Draw(CRenderTarget* target) = 0;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    LRESULT OnDraw2DMessage(WPARAM wParam, LPARAM lParam);
};

} // namespace Kestrova
