// CatchColors: the recent colours a pane caught (picked, chosen in the
// pane, or chosen again from the list), most recent first, kept in a
// settings list so they survive restarts, and shown as the sixteen colour
// buttons ID_CATCH_COLOR_1 to ID_CATCH_COLOR_16 of the pane's toolbar. Reserved colours, flagged
// colours and the transparent colour never enter the list.
#pragma once

#include "common/property/section.h"

#include "afx/cmd/message_types.h"
#include "afx/wnd/rect.h"

#include "os/types/bgr24u.h"

#include <QString>

class CCmdUI;
class CMFCToolBar;
class CMFCToolBarButton;
class QPainter;

namespace Kestrova {

// The colour square of a colour button: centred in the rectangle, a
// margin of six sixteenths of the small icon size taken from the longer
// side (24 × 22 with icons of 16 gives 19 × 19).
CRect ColorButtonSquare(const CRect& rect, int smallIconSize);

class CatchColors {
public:
    static constexpr unsigned buttonCount = 16;
    using ColorList = Property::DataVec<SIMD::Bgr24u>;

    CatchColors() = default;

    void SetToolBar(CMFCToolBar* toolBar, const bool& redraw);
    void SetColorList(ColorList* list, const bool& redraw);
    void CatchColor(const SIMD::Bgr24u& color, const bool& redraw);
    bool HasColor(const unsigned& index) const;
    QString GetColorText(const unsigned& index) const;
    void OnColorCommand(const UINT& id);
    void OnUpdateColorCommand(CCmdUI* cmdUI);
    bool DrawColorButton(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect);
    void UpdateColorButtons();
    virtual void OnColorCaught(const SIMD::Bgr24u& color) = 0;

protected:
    // Destroyed as a part of the pane's private part, never through this
    // base.
    ~CatchColors() = default;

private:
    CMFCToolBar* toolBar_ = nullptr;
    ColorList* list_ = nullptr;
};

} // namespace Kestrova
