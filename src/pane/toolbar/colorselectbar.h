// ColorSelectBar: the base of the tool box and the option bar, a
// ToolBarBase (a QToolBar) that carries the four colour-select buttons. It
// mirrors its buttons into a BarButtons for the rules, applies what the
// rules decided (a hidden button's action is hidden and takes no room),
// recolours the pictures in its own locked strip, premultiplied B, G, R, A,
// and repaints 500 ms after a recolouring.
#pragma once

#include "common/ui/ui_bases.h"
#include "pane/toolbar/color_select_bar_private.h"

#include <QTimer>

#include <map>
#include <memory>

namespace Kestrova {

class IconDLL;

class ColorSelectBar : public ToolBarBase {
public:
    ColorSelectBar(UINT idr, UINT idw, UINT idv, UINT idb, const Property::_DataBool* palette);
    ~ColorSelectBar() override;

    // Creates the bar, its buttons from the resource, locked to its own
    // image list.
    bool Create(CFrameWnd* parent) override;
    // The bar is built from its resource at every start: its buttons are
    // never stored with the layout.
    bool SaveState(const QString&, int = -1, UINT = UINT(-1)) override { return false; }
    bool LoadState(const QString&, int = -1, UINT = UINT(-1)) override { return false; }
    // The bar's strips at the bundle's sizes; the pictures are taken again.
    bool ApplyIconSizes(const IconDLL& icons);

    virtual bool RebuildButtons();
    virtual bool UpdateState(bool hasView);
    void UpdateColorButtons();
    virtual bool HasErrorText() const;
    virtual QString TakeErrorText();
    void ResetForRebuild();

    // The colour commands with the cursor at a screen point: false when it
    // lies outside the bar.
    bool OnFinishColorCommand(QPoint cursor) { return onColorCommand(ID_FINISH_COLOR, cursor); }
    bool OnTraceColorCommand(QPoint cursor) { return onColorCommand(ID_TRACE_COLOR, cursor); }
    bool OnTransparentCommand(QPoint cursor) { return onColorCommand(ID_TRANSPARENT_COLOR, cursor); }
    void OnUpdateFinishColor(CCmdUI* cmdUI) { onUpdate(ID_FINISH_COLOR, cmdUI); }
    void OnUpdateTraceColor(CCmdUI* cmdUI) { onUpdate(ID_TRACE_COLOR, cmdUI); }
    void OnUpdateTransparent(CCmdUI* cmdUI) { onUpdate(ID_TRANSPARENT_COLOR, cmdUI); }
    // A press on the button at index: true when the bar took it (a colour
    // to pick); customisation mode takes every press.
    bool OnButtonPress(int index);

    ColorSelectBarPrivate& colors() { return *d_; }

protected:
    // The bar's buttons as the rules see them, and back onto the bar.
    BarButtons snapshot() const;
    void apply(const BarButtons& buttons);
    // Draws the pictures, the trace buttons swapped for whether a writable
    // paint view is active; true when the bar changed.
    bool drawPictures();
    // Replaces the button of command by a menu button over the first popup
    // of menu, with its image; false when anything is missing.
    bool replaceByMenuButton(int index, UINT menu, int rows, bool palette);
    void relayout();

    const Property::_DataBool* palette_;

private:
    bool onColorCommand(int command, QPoint cursor);
    void onUpdate(int command, CCmdUI* cmdUI);
    // Opens the colour dialog for the colour and takes its choice: true on
    // OK (the finishing and transparent colours are posted to the main
    // frame, the trace-line colour is stored here).
    bool pick(ColorPick which);
    bool chooseInDialog(ColorPick which, SIMD::Bgr24u& chosen);

    std::unique_ptr<ColorSelectBarPrivate> d_;
    // The command the rules gave each menu button (-1: it sends nothing).
    std::map<int, int> menuCommands_;
    QTimer repaint_;
};

} // namespace Kestrova
