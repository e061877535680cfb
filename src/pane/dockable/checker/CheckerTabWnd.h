// CheckerTabWnd: the tab strip of the checker pane, one CheckerTabView per
// list of pictures. It opens lists of images and image-set files into tabs
// (a list already shown only activates its tab), saves and closes them
// (asking before a modified set is dropped), keeps the recent list of sets,
// labels the tabs by the pane's label mode with "*" for a modified set,
// binds the pane's zoom bar and zoom slider to the active tab's image
// window, fills the picture list and runs playback (timer 10, re-armed
// shorter after a late tick) and the relabel timer (12). Commands go to
// the active tab first.
#pragma once

#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "pane/dockable/wnd/tabctrl.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CCmdUI;

namespace Kestrova {

class CheckerTabView;
class D2DView;
class NavigatorBar;
class PanelToolBar;
class ScaleSlider;
class SignalColor;
namespace Property {
class CheckerPanelSection;
}
namespace fos {
class wpath_class;
}

class CheckerTabWnd : public TabCtrl {
public:
    static constexpr UINT_PTR playTimerId = 10;
    static constexpr UINT_PTR relabelTimerId = 12;

    // None is owned: the pane's section, its bound-view slot, its bar
    // (frame-rate box), play bar (picture list), zoom slider, zoom bar and
    // colour receiver.
    CheckerTabWnd(Property::CheckerPanelSection* section, D2DView** currentView, PanelToolBar* toolBar,
                  PanelToolBar* pictureBar, ScaleSlider* scaleSlider, NavigatorBar* zoomBar, SignalColor* colorTarget);
    ~CheckerTabWnd() override;

    bool Create(CWnd* parent);
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void CloseActiveTab() override;
    void FireChangeActiveTab(int index);

    // Opening. centre (-1, -1) fits the picture.
    bool OpenImages(const fos::wpath_class& setPath, const std::vector<fos::wpath_class>& images, int index,
                    const SIMD::PointF& centre, float scale);
    bool OpenImageSet(const fos::wpath_class& path);
    void OnOpenImageSet();
    bool OnOpenRecentSet(UINT index);
    // converter: one of CutPath's toLinePath, toPaintPath, toCellPath.
    void OpenCounterpartTab(fos::wpath_class (*converter)(const fos::wpath_class&));
    void OnOpenShownImage();

    // Closing and saving.
    bool CloseTab(CheckerTabView* view, int index);
    void CloseAllTabs();
    bool QuerySaveView(CheckerTabView* view);
    bool IsViewModified(CheckerTabView* view);
    bool IsAnyModified();
    bool QuerySaveAll();
    void SaveActive();
    void SaveActiveAs();
    void SaveAll();

    // Labels.
    QString MakeTabLabel(const CheckerTabView& view) const;
    void RefreshTabLabels();
    void OnTabLabelMode(int mode);

    // Playback and the picture list.
    void OnPlay();
    void OnStop();
    void OnPlayTick();
    void OnFrameRateChosen();
    void RefreshPictureList();
    void SelectPicture(int index);
    void OnPictureChosen();
    bool playing() const;

    unsigned HelpIdFromPoint(QPoint screenPoint) const;
    void RestoreState() {}
    void SaveState() {}
    void PlaceActiveView();

    CheckerTabView* GetTabView(int index) const;
    CheckerTabView* activeView() const;
    const std::vector<CheckerTabView*>& views() const;
    // Called after a tab came or went.
    std::function<void()> viewsChanged;

private:
    struct Private;
    std::unique_ptr<Private> d_;
    void updateCommand(UINT id, CCmdUI* cmdUI);
    void armRelabelTimer();
    void killRelabelTimer();
    void dropView(CheckerTabView* view);
};

} // namespace Kestrova
