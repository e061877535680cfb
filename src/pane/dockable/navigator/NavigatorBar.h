// NavigatorBar: a panel toolbar with a zoom combo box, on PanelToolBar. The
// combo shows the bound view's zoom ("%.1f %%"), lists the zoom steps
// within the view's limits and applies a typed or chosen percentage. The
// bar reads its host's bound-view slot afresh in every operation; its
// other buttons are the host's commands.
//
// Every live bar is in one process-wide set: UpdateAllZoomLists (after the
// zoom-limit settings changed) rebuilds each one's list.
#pragma once

#include "pane/dockable/panel_base.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CCmdUI;
class CFrameWnd;

namespace Kestrova {

class D2DView;
class NavigatorBarPrivate;

// The combo's text of a zoom scale (1 is 100 %): "%.1f %%".
QString FormatZoomPercent(float scale);
// The zoom scale of a typed text: the number at its start (white space
// skipped, read in the C locale, trailing text ignored) divided by 100; a
// text that begins with no number, or with NaN, gives 0. Empty: none.
std::optional<float> ParseZoomPercent(const QString& text);
// The list of a zoom bar for the limits: hi, the zoom steps strictly
// between, lo, from the largest down.
std::vector<QString> ZoomListItems(float lo, float hi);

class NavigatorBar : public PanelToolBar {
public:
    static constexpr UINT_PTR redrawTimerId = 200;

    NavigatorBar(D2DView* const* viewSlot, UINT idr, UINT idb, UINT idw, UINT menuId, UINT comboCommand);
    ~NavigatorBar() override;

    bool Create(CWnd* parent);
    void ApplyZoomText();
    void OnUpdateZoomCombo(CCmdUI* cmdUI);
    void ShowZoom();
    void UpdateZoomList();
    static void UpdateAllZoomLists();
    void SetUpdateTarget(CFrameWnd* frame);
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;
    void OnTimer(UINT_PTR id) override;

    // The bar's size docked horizontally.
    CSize CalcFixedSize() const;
    // The least width that shows the zoom box whole: the bar's first item
    // and margins, the rest behind the extension button.
    int LeastWidth() const;
    UINT comboCommand() const;

private:
    std::unique_ptr<NavigatorBarPrivate> d_;
};

} // namespace Kestrova
