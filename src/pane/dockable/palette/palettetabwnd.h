// PaletteTabWnd: the tab window of a palette pane, on TabCtrl. One tab per
// open palette file, each a PaletteTabView; tabs are labelled with the
// file's stem cut by the label mode, stored with their view states in the
// pane's settings section after every open, close and activation, and
// reopened from it: a stored tab that is missing, no regular file with a
// palette's extension, or unreadable stays closed, and all such tabs are
// named in one message 6135, each with why. Commands go to the active tab first. The active tab's
// list is brought up to date with its file when the tab becomes active and
// once more 300 ms later.
#pragma once

#include "pane/dockable/palette/colordatawnd.h"
#include "pane/dockable/wnd/tabctrl.h"

#include "common/fos/wpath.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>

namespace Kestrova {

namespace Property {
class PalettePanelSection;
}
class ColorData;
class ColorDatas;
class PaletteTabView;
struct PaletteTabWndPrivate;

class PaletteTabWnd : public TabCtrl {
public:
    enum : UINT { idTabWnd = 3271, refreshTimerId = 10, refreshDelay = 300 };
    // The most stored tabs a restore reads; later entries stay closed and
    // are stored again as they were.
    static constexpr std::int32_t maxRestoredTabs = 100;

    // registry: where the tabs' lists come from; null: the application's.
    explicit PaletteTabWnd(Property::PalettePanelSection& section, ColorDatas* registry = nullptr);
    ~PaletteTabWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    bool Create(CWnd* pane);
    // A new tab for path, in the active tab's sort order and view mode
    // (else the section's defaults).
    bool OpenFile(const fos::wpath_class& path);
    // failure, when given, gets why the file did not open instead of a box.
    bool OpenTab(const fos::wpath_class& path, const PaletteTabState& state, QString* failure = nullptr);
    void CloseActiveTab() override;
    void CloseAllTabs();
    void RestoreState();
    void SaveState();
    // The tab control's activation of tab index (also after an open or a
    // close).
    void FireChangeActiveTab(int index);
    void OnTimer(UINT_PTR id) override;

    // The colour's name in the active tab's list, else in the other tabs'
    // in tab order; one shared empty text when none has it.
    const QString& GetColorName(std::uint32_t color, bool currentGroup) const;
    ColorDataWnd* FindDropTarget(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list);
    int HelpHitTest(QPoint screenPoint) const;
    void Redraw(bool erase);
    LRESULT ForwardMouseWheel(UINT flags, short delta, QPoint screenPoint);
    void SetTabLabelMode(int mode);

    void OnOpen();
    bool OnOpenFromHistory(UINT id);
    void OnClearHistory();
    void OnRefresh();
    void OnLabelMode(UINT id);
    void OnUpdateOpenFromHistory(CCmdUI* cmdUI);
    void OnUpdateClearHistory(CCmdUI* cmdUI);
    void OnUpdateTabActive(CCmdUI* cmdUI);
    void OnUpdateRefresh(CCmdUI* cmdUI);
    void OnUpdateLabelMode(CCmdUI* cmdUI);
    // The list's layouts, sort orders and bucket mode, when no tab's list
    // answers them: disabled, unmarked.
    void OnUpdateListCommand(CCmdUI* cmdUI);

    PaletteTabView* activeView() const;
    PaletteTabView* viewAt(int index) const;
    std::size_t viewCount() const;
    UINT_PTR refreshTimer() const;

private:
    std::unique_ptr<PaletteTabWndPrivate> d_;
};

} // namespace Kestrova
