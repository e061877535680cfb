// CutPanel: the docking pane of the one open cut, on PanelBase. Its whole
// content is the cut tab window; the pane gives the framework its ids,
// menu and docking side, hands the framework's requests (toolbars,
// refresh, redraw, state) and the mouse wheel to the tab window and the
// keyboard it is given to the cut list, and offers the main frame, the
// application and the build pane the entry points that reach the open
// cut. Docked, it may be made as short as the user likes.
#pragma once

#include "pane/dockable/panel_base.h"
#include "resource_ids.h"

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
class CutTabWnd;

class CutPanel : public PanelBase {
public:
    enum : UINT { panelId = 3120 };

    // cutPath and buildData: the main frame's, of the current cut.
    CutPanel(CutPath* cutPath, BuildPanelData* buildData);
    ~CutPanel() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    UINT GetPanelId() const override { return panelId; }
    UINT GetToggleCommandId() const override { return ID_VIEW_CUT_PANE; }
    UINT GetMenuId() const override { return IDR_CONTEXT_CUT; }
    unsigned GetDockSideStyle() const override;
    void RefreshPanel() override;
    void RestoreState() override;
    void SaveState() override;
    void Redraw(bool erase) override;
    void RecalcPanelLayout() override;
    // Docked, its floor is its tab strip, the list's bars and one whole row
    // of the list (the bars alone with no cut open), its need every row of
    // the list; more height serves it while the list has rows it does not
    // show. The list takes the height its column has left once the other
    // panes there have what they like (as an empty picture does).
    int GetLeastHeight() const override;
    int GetNeededHeight() const override;
    bool TakesExtraHeight() const override;
    bool IsPictureEmpty() const override { return true; }
    CSize GetMinSize() const override;
    // The cut list's rows while a cut is open and an image tab shows.
    QWidget* KeyboardTarget() const override;

    int OnCreate(CREATESTRUCT* cs) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;

    // ---- entry points to the open cut ----
    fos::wpath_class GetCutPath() const;
    void OpenCut(const fos::wpath_class& folder);
    void SelectFile(const fos::wpath_class& file);
    bool OpenDroppedPalette(const fos::wpath_class& path);
    bool OpenDroppedImage(const fos::wpath_class& path);
    void CloseCut();
    void DestroyThumbnailWindow();
    void SaveBuildOptions();
    void Refresh();
    int HelpIdAt(QPoint screenPoint) const;
    bool IsPaletteTabActive() const;
    bool IsColourTabActive() const;
    // The recent picked colours of the cut's own colour-designation page:
    // the bar of their buttons, a button's swatch and its text.
    PanelToolBar* colorToolBar() const;
    bool DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect);
    QString GetColorText(unsigned index) const;
    const QString& GetColorName(std::uint32_t color, bool currentGroup) const;
    ColorDataWnd* FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list);

    // ID_BUILD_ALL to ID_BUILD_DELETE_CELS, also asked by the build pane.
    void OnBuildCels();
    void OnUpdateCels();
    void OnDeleteCels();
    void OnUpdateBuildCels(CCmdUI* ui);
    void OnUpdateDeleteCels(CCmdUI* ui);
    // The list's menu button (ID_CUT_PANE_MENU): always enabled.
    void OnUpdateMenuButton(CCmdUI* ui);

    CutTabWnd& tabWnd() const { return *tabWnd_; }

protected:
    // The bars of the pages of the tab window.
    bool LoadBarImages(const IconDLL& icons) override;
    void ClearBarImages() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    int StripHeight() const;
    // The width the list window takes in the pane as wide as it is now.
    int ListWidth() const;
    std::unique_ptr<CutTabWnd> tabWnd_;
};

} // namespace Kestrova
