// CutTabWnd: the cut pane's tab window, holding the one open cut. It opens
// a cut (the folder dialog, the recent-cut history, the last cut at
// start-up, a document of another cut, a batch job's cut), closes it, and
// shows it in five tabs: the line, paint and cel images (one CutTabView for
// the three), the cut's own colour-designation page and its own palette
// page (an eyedropper pane of reference images). The line tab is there only while the cut has line images. When the
// pane is too narrow for every label the strip turns compact: the active
// tab keeps its label, the others show their icons only, and neighbouring
// tabs overlap.
#pragma once

#include "pane/dockable/wnd/tabctrl.h"

#include "common/fos/wpath.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>

class CCmdUI;
class CMFCToolBarButton;
class QPainter;

namespace Kestrova {

class BuildPanelData;
class ColorData;
class ColorDataWnd;
class CutPath;
class IconDLL;
struct CutTabWndPrivate;

class CutTabWnd : public TabCtrl {
public:
    enum : UINT {
        idControl = 3123,
        refreshTimer = 10,
        refreshMs = 60000,
        viewTimer = 11,
        viewMs = 10,
    };

    // cutPath and buildData: the main frame's, of the current cut.
    CutTabWnd(CutPath* cutPath, BuildPanelData* buildData);
    ~CutTabWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // Made inside the pane; true on success.
    bool CreateInPane(CDockablePane* pane);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void RecalcLayout() override;
    void AdjustTabs() override;
    void FireChangeActiveTab(int tab);
    void CloseActiveTab() override { CloseCut(); }
    void PlaceTabs();

    // ---- what the pane, the frame and the application ask ----
    void CloseCut();
    void OpenCutAndRepaint(const fos::wpath_class& folder);
    void SelectFileAndRepaint(const fos::wpath_class& file);
    bool OpenDroppedImage(const fos::wpath_class& path);
    bool OpenDroppedPalette(const fos::wpath_class& path);
    void RestoreLastCut();
    bool SaveState();
    void RefreshPages();
    // The rows' document states (open, modified) shown now, as the tick of
    // the view timer shows them; a pending tick is dropped.
    void ShowDocumentStates();
    bool LoadToolBars(const IconDLL& icons);
    void ClearToolBarImages();
    void RedrawActivePage(bool erase);
    void DestroyThumbnailWindow();
    void SaveBuildOptions();
    bool Refresh();
    fos::wpath_class GetCutDir() const;
    int HelpIdAt(QPoint screenPoint) const;
    bool IsPaletteTabActive() const;
    bool IsColourTabActive() const;
    LRESULT ForwardMouseWheel(UINT flags, short delta, QPoint screenPoint);
    bool DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect);
    QString GetColorText(unsigned index) const;
    const QString& GetColorName(std::uint32_t color, bool currentGroup) const;
    ColorDataWnd* FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list);

    // ---- commands ----
    void OnOpenCut();
    void OnOpenRecentCut(UINT id);
    void OnUpdateRecentCut(CCmdUI* ui);
    void OnClearHistory();
    void OnUpdateClearHistory(CCmdUI* ui);
    void OnCloseCut();
    void OnUpdateUsable(CCmdUI* ui);
    void OnExportCels();
    void OnUpdateExportCels(CCmdUI* ui);
    void OnDocumentTitleChanged();
    void OnSelectPage(UINT id);
    void OnUpdateSelectPage(CCmdUI* ui);

    CutTabWndPrivate& d() const { return *d_; }

private:
    std::unique_ptr<CutTabWndPrivate> d_;
};

} // namespace Kestrova
