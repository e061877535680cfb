// SpoitTabWnd: the tab strip of an eyedropper pane, one SpoitTabView per
// open reference image. It opens images (open dialog, recent list, files
// dropped on the pane; the same file may be open in several tabs), closes
// tabs without asking (a reference image is never changed here), cuts the
// tab labels by the pane's label mode, binds the active tab's engine to the
// pane's zoom bar, slider and wheel through the pane's current-view slot,
// and keeps the open tabs with their centres and zooms in the pane's
// section, from which it reopens them at the next start. Commands go to
// the active tab first.
#pragma once

#include "pane/dockable/wnd/tabctrl.h"

#include <QPoint>
#include <QPointF>

#include <memory>
#include <set>

namespace Kestrova {

class D2DView;
class NavigatorBar;
class ScaleSlider;
class SignalColor;
class SpoitTabView;
namespace fos {
class wpath_class;
}
namespace Property {
class SpoitPanelSection;
}

class SpoitTabWnd : public TabCtrl {
public:
    enum : UINT { idTabCtrl = 3223 };

    // All pointers are the pane's and outlive the window.
    SpoitTabWnd(Property::SpoitPanelSection* section, D2DView** viewSlot, ScaleSlider* slider, NavigatorBar* zoomBar,
                SignalColor* colorReceiver);
    ~SpoitTabWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    bool Create(CWnd* parent);
    void RestoreState();
    void SaveState();
    // Centre (-1, -1) and zoom 0 fit the picture. True when a new tab shows
    // the file.
    bool OpenTab(const fos::wpath_class& path, const QPointF& centre, const float& zoom);
    void CloseActiveTab() override;
    void CloseAllTabs();
    std::uint32_t HelpIdFromPoint(const QPoint& screenPoint) const;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void FireChangeActiveTab(int index);
    void RefreshTabLabels();
    void PlaceActiveView();
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

    void OnOpenImage();
    void OnOpenRecentImage(UINT id);
    void OnClearRecent();
    void OnTabLabelMode(UINT id);
    void OnUpdateRecent(CCmdUI* cmdUI);
    void OnUpdateClearRecent(CCmdUI* cmdUI);
    void OnUpdateViewBound(CCmdUI* cmdUI);
    void OnUpdateTabLabelMode(CCmdUI* cmdUI);
    void OnUpdateDisabled(CCmdUI* cmdUI);

    SpoitTabView* activeView() const;
    const std::set<SpoitTabView*>& views() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
    SpoitTabView* viewAt(int index) const;
    // Takes the view out of the set, destroys its window and deletes it.
    void discard(SpoitTabView* view);
};

} // namespace Kestrova
