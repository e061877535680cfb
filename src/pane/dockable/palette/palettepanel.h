// PalettePanel: a palette pane, on PanelBase. Two panel toolbars (480 above,
// 481 below, side by side when the pane is wide enough for both) over the
// pane's PaletteTabWnd, to which it hands its commands, its stored tabs,
// wheel turns over it and the questions the rest of the program asks of the
// palettes. The main frame has five; the cut pane has one more.
#pragma once

#include "pane/dockable/panel_base.h"
#include "resource_ids.h"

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
class ColorDataWnd;
class ColorDatas;
class PaletteTabWnd;
struct PalettePanelPrivate;

class PalettePanel : public PanelBase {
public:
    enum : UINT {
        firstPanelId = 3264,
        firstToggleCommand = ID_VIEW_PALETTE_PANE_1,
        panelCount = 5,
        contextMenuId = IDR_CONTEXT_PALETTE
    };

    // registry: where the tabs' lists come from; null: the application's.
    PalettePanel(Property::PalettePanelSection& section, UINT panelId, UINT toggleCommandId,
                 ColorDatas* registry = nullptr);
    ~PalettePanel() override;

    // The main frame's five palette panes' sections ("PalettePanel1" to
    // "PalettePanel5"), joined to the settings before they are read.
    static Property::PalettePanelSection& section(int index);
    static void registerSections();

    UINT GetPanelId() const override;
    UINT GetToggleCommandId() const override;
    UINT GetMenuId() const override { return contextMenuId; }
    void RefreshPanel() override;
    void RestoreState() override;
    void SaveState() override;
    void Redraw(bool erase) override;
    void RecalcPanelLayout() override;
    // More height serves the pane while the front tab has more lines of
    // colours than it shows.
    bool TakesExtraHeight() const override;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;

    // A colour value (flag byte on top) to its name; empty when none.
    const QString& GetColorName(std::uint32_t color, bool currentGroup) const;
    ColorDataWnd* FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list);
    int HelpIdFromPoint(QPoint screenPoint) const;
    bool OpenPaletteFile(const fos::wpath_class& path);
    void CloseAllTabs();

    PaletteTabWnd& tabWnd() const;
    PanelToolBar& upperBar() const;
    PanelToolBar& lowerBar() const;
    // -1 not laid out yet, 0 the bars in two rows, 1 in one.
    int layoutMode() const;

protected:
    // The pane's menus update their items from the pane and send their
    // commands to it, so they reach the active tab.
    void ShowPaneMenu(UINT menuId, CPoint screen) override;

    std::vector<PanelToolBar*> GetToolBars() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    std::unique_ptr<PalettePanelPrivate> d_;
};

} // namespace Kestrova
