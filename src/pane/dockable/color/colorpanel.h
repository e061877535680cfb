// ColorPanel: the colour pane, on PanelBase. The user chooses a colour with
// a two-dimensional picker and a colour bar (or a grey-scale picker), a
// numeric entry, or one of sixteen recent colours; the pane posts it to the
// main window (WM_PICKED_COLOR, or WM_BACKGROUND_COLOR in its transparent-colour mode). It can follow
// the tool options' colours (timer 1, 100 ms) and replace the eight pure
// colours by near ones as they are chosen.
#pragma once

#include "os/types/bgr24u.h"
#include "pane/dockable/panel_base.h"
#include "resource_ids.h"

#include <QString>

#include <memory>

class CCmdUI;
class CMFCToolBarButton;
class QPainter;

namespace Kestrova {

class ColorPanelPrivate;

// The pane's colour words: red in the low byte; this value is no colour.
inline constexpr std::uint32_t paneNoColor = 0xFF000000u;

// Pure: a colour (top byte 0), not the transparent colour, each of red,
// green and blue 0 or 255. A grey: three equal bytes, not the transparent
// colour.
bool IsPureColor(const SIMD::Bgr24u& color, const SIMD::Bgr24u& transparent);
bool IsGreyColor(const SIMD::Bgr24u& color, const SIMD::Bgr24u& transparent);
// The near colour of a pure one: one step off 255 (or 1 for black, only in
// a colour mode other than 0; black stays in mode 0); any other colour is
// returned as it is.
SIMD::Bgr24u NearColorOf(const SIMD::Bgr24u& color, std::int32_t toolColorMode);

class ColorPanel : public PanelBase {
    DECLARE_DYNAMIC(ColorPanel)
public:
    static constexpr UINT_PTR followTimerId = 1;

    ColorPanel();
    ~ColorPanel() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    UINT GetPanelId() const override { return 3232; }
    UINT GetToggleCommandId() const override { return ID_VIEW_COLOR_PICKER_PANE; }
    UINT GetMenuId() const override { return IDR_CONTEXT_COLOR_PICKER; }
    void RefreshPanel() override;
    void RecalcPanelLayout() override;
    void OnLayoutDone() override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnTimer(UINT_PTR id) override;

    // One step of following the tool options' colour.
    void FollowToolColor();
    // The colour square of a recent-colour button drawn as a menu item.
    bool DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect);
    // The status text of recent-colour button index (0..15).
    QString GetColorText(unsigned index) const;
    // Shows a colour without choosing it.
    void SetColor(const SIMD::Bgr24u& color);
    // F1's hit test: 0x10000 + the control id of the shown child window
    // under a screen point (the toolbar, the colour-space bar, the numeric
    // entry, the swatch, the picker, the colour bar, the grey-scale
    // picker, tested in this order); 0 over none.
    int HelpIdFromPoint(QPoint screenPoint) const;

    LRESULT OnBeginColorEdit(WPARAM, LPARAM);
    LRESULT OnEndColorEdit(WPARAM, LPARAM);
    LRESULT OnPickerColorChosen(WPARAM, LPARAM);
    LRESULT OnGrayChosen(WPARAM, LPARAM);
    void OnFollowColor();
    void OnUpdateFollowColor(CCmdUI* cmdUI);
    void OnConvertPureColors();
    void OnUpdateConvertPureColors(CCmdUI* cmdUI);
    void OnColorSpaceBar();
    void OnUpdateColorSpaceBar(CCmdUI* cmdUI);
    void OnGrayscaleMode();
    void OnUpdateGrayscaleMode(CCmdUI* cmdUI);
    void OnBarPosition(UINT id);
    void OnUpdateBarPosition(CCmdUI* cmdUI);
    void OnColorSpace(UINT id);
    void OnUpdateColorSpace(CCmdUI* cmdUI);
    void OnRecentColor(UINT id);
    void OnUpdateRecentColor(CCmdUI* cmdUI);
    void OnTransparentColorMode();
    void OnUpdateTransparentColorMode(CCmdUI* cmdUI);
    void OnUpdateMenuButton(CCmdUI* cmdUI);

    // The toolbar with the recent-colour buttons.
    PanelToolBar* colorToolBar() const;
    // For the owner's tests.
    ColorPanelPrivate* privatePart() const { return d_.get(); }

protected:
    std::vector<PanelToolBar*> GetToolBars() override;
    void OnToolBarsLoaded() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    std::unique_ptr<ColorPanelPrivate> d_;
};

} // namespace Kestrova
