/*
 * Keeps four colour buttons of a toolbar in step with rule code that works on copied button
 * records instead of on the widgets. Changes take one path: snapshot() copies the live buttons, d_
 * edits the copy, and apply() writes the result back. Pictures are painted straight into the
 * pixels of the locked image strip, which ApplyIconSizes has to convert before drawPictures
 * accepts it. A press or a command ends in pick(), which runs the dialog and then posts or stores
 * the colour. ResetForRebuild only raises a flag; the next UpdateState replaces the buttons, and
 * until then ApplyIconSizes and UpdateColorButtons draw nothing.
 */
#include "pane/toolbar/colorselectbar.h"

#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "common/property/main.h"
#include "frame_window/icon_dll.h"
#include "frame_window/mainframe.h"
#include "frame_window/toolbar_images.h"
#include "main/celvane_app.h"
#include "pane/dockable/color/colorpalettedlg.h"
#include "resource_ids.h"

#include <QAction>
#include <QToolBar>

namespace Kestrova {

namespace {
// The label the colour dialog shows in place of the name field.
constexpr unsigned idChooseColorLabel = IDS_CHOOSE_A_COLOR;
} // namespace

ColorSelectBar::ColorSelectBar(UINT idr, UINT idw, UINT idv, UINT idb, const Property::_DataBool* palette)
    : ToolBarBase(idr, idb, idw, idv, 1), palette_(palette),
      d_(std::make_unique<ColorSelectBarPrivate>(Property::theProp.toolOptions, palette))
{
    // Starting a running timer begins its 500 ms again, so a burst of recolourings ends in one
    // repaint, half a second after the last of them.
    repaint_.setSingleShot(true);
    repaint_.setInterval(500);
    QObject::connect(&repaint_, &QTimer::timeout, &repaint_, [this] {
        if (QToolBar* bar = toolBar())
            bar->update();
    });
}

ColorSelectBar::~ColorSelectBar() = default;

bool ColorSelectBar::Create(CFrameWnd* parent)
{
    if (!CreateEx(parent, 0, GetIDW()))
        return false;
    // The title is optional: an empty string leaves the window title alone and does not make
    // Create fail.
    if (const QString name = AfxLoadString(GetIDV()); !name.isEmpty())
        toolBar()->setWindowTitle(name);
    return LoadToolBar(GetIDR(), true);
}

bool ColorSelectBar::ApplyIconSizes(const IconDLL& icons)
{
    SetLockedSizes(icons.buttonSize, icons.imageSize);
    if (!LoadToolBarImages(this, icons, false, GetLockedImages(), GetLockedDisabledImages()))
        return false;
    // The recolouring writes premultiplied pixels.
    QImage& strip = GetLockedImages()->strip();
    // convertToFormat returns a new image, so it is assigned back through the reference;
    // drawPictures refuses a strip in another format.
    strip = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    AdjustLayout();
    // With a rebuild pending, drawing is left to RebuildButtons, which ends in drawPictures
    // itself.
    if (!colors().rebuildPending) {
        colors().ForceRedraw();
        drawPictures();
    }
    return true;
}

// Record i describes the button at index i, and apply() relies on that, so no button may be added
// or removed between the two calls.
BarButtons ColorSelectBar::snapshot() const
{
    std::vector<BarButton> out;
    out.reserve(std::size_t(GetCount()));
    for (int i = 0; i < GetCount(); ++i) {
        const CMFCToolBarButton* b = GetButton(i);
        BarButton r;
        r.command = b->IsSeparator() ? 0 : int(b->m_nID);
        r.style = b->m_nStyle & ~unsigned(TBBS_SEPARATOR);
        r.image = b->m_iImage;
        r.visible = !b->action() || b->action()->isVisible();
        if (const auto* m = dynamic_cast<const CMFCToolBarMenuButton*>(b)) {
            r.menu = true;
            r.menuOnly = true;
            r.palette = m->IsMenuPaletteMode();
            r.paletteRows = m->GetMenuPaletteRows();
            // apply() keeps a menu button's command in menuCommands_ and leaves m_nID alone. If
            // the rules set -1, the next snapshot reports -1 again although m_nID still holds the
            // old id.
            r.command = menuCommands_.contains(i) ? menuCommands_.at(i) : r.command;
        }
        out.push_back(r);
    }
    return BarButtons(std::move(out));
}

void ColorSelectBar::apply(const BarButtons& buttons)
{
    // The loop stops at the shorter of the two lists; buttons beyond it stay as they are.
    for (int i = 0; i < GetCount() && i < buttons.size(); ++i) {
        CMFCToolBarButton* b = GetButton(i);
        const BarButton& r = *buttons.at(i);
        if (b->IsSeparator()) {
            if (b->action())
                b->action()->setVisible(r.visible);
            continue;
        }
        // A check box keeps the check state its control set.
        const unsigned kept = b->m_nStyle & TBBS_CHECKBOX ? b->m_nStyle & TBBS_CHECKED : 0u;
        b->m_nStyle = (b->m_nStyle & TBBS_CHECKBOX ? r.style & ~unsigned(TBBS_CHECKED) : r.style) | kept;
        if (auto* m = dynamic_cast<CMFCToolBarMenuButton*>(b)) {
            menuCommands_[i] = r.command;
            if (m->IsMenuPaletteMode() != r.palette || m->GetMenuPaletteRows() != r.paletteRows)
                m->SetMenuPaletteMode(r.palette, r.paletteRows);
        }
        if (b->m_iImage != r.image) {
            b->SetImage(r.image);
            UpdateButton(i);
        }
        if (QAction* a = b->action()) {
            a->setVisible(r.visible);
            // Both sides are compared as "enabled": a record with TBBS_DISABLED gives false, which
            // differs from an enabled action, so the action is disabled. When they agree, the
            // action is not touched.
            if (!(r.style & TBBS_DISABLED) != a->isEnabled())
                a->setEnabled(!(r.style & TBBS_DISABLED));
        }
    }
}

// The index only finds the old button; the replacement itself goes by command id. A missing
// button, a separator, a button without an image or a menu without a first popup gives false, with
// the bar unchanged.
bool ColorSelectBar::replaceByMenuButton(int index, UINT menu, int rows, bool palette)
{
    CMFCToolBarButton* old = GetButton(index);
    if (!old || old->IsSeparator() || old->m_iImage < 0)
        return false;
    // Has to live until ReplaceButton has returned, because popup is a submenu inside this menu.
    std::unique_ptr<CMenu> loaded = AfxLoadMenu(menu);
    CMenu* popup = loaded ? loaded->GetSubMenu(0) : nullptr;
    if (!popup)
        return false;
    const UINT command = old->m_nID;
    const int image = old->m_iImage;
    const int replaced = ReplaceButton(command, [&] {
        auto button = std::make_unique<CMFCToolBarMenuButton>(command, popup, image);
        button->m_bUserButton = true;
        if (palette)
            button->SetMenuPaletteMode(true, rows);
        return button;
    });
    return replaced > 0;
}

bool ColorSelectBar::RebuildButtons()
{
    BarButtons buttons = snapshot();
    if (!d_->FindButtons(buttons))
        return false;
    const bool palette = palette_ && palette_->get();
    if (!replaceByMenuButton(d_->buttonIndex(2), IDR_TRACE_COLOR_MENU, 2, palette))
        return false;
    // The first snapshot predates the replacement and still shows slot 2 as it was before.
    // Finishing on a fresh one lets the rules see the menu button and its palette mode.
    buttons = snapshot();
    d_->FinishRebuild(buttons);
    apply(buttons);
    drawPictures();
    return true;
}

bool ColorSelectBar::UpdateState(bool hasView)
{
    if (d_->rebuildPending) {
        // Lowered before the rebuild, whose result is not used here: after a failure nothing is
        // tried again until the flag is raised anew.
        d_->rebuildPending = false;
        RebuildButtons();
    }
    BarButtons buttons = snapshot();
    const bool changed = d_->UpdateState(buttons, hasView);
    if (changed)
        apply(buttons);
    return changed;
}

bool ColorSelectBar::drawPictures()
{
    // A view whose file is missing or read-only counts as none.
    const bool hasView = theApp.GetActivePaintView(true) != nullptr;
    CMFCToolBarImages* images = GetLockedImages();
    if (!images || images->strip().isNull()) {
        d_->errors.AddErrorLine(398);
        return false;
    }
    QImage& strip = images->strip();
    // The well handed to the rules carries an address, a row length and a size but no pixel
    // format, so the format has to be settled here.
    if (strip.format() != QImage::Format_ARGB32_Premultiplied) {
        d_->errors.AddErrorLine(416);
        return false;
    }
    BarButtons buttons = snapshot();
    // bits() detaches a shared QImage, so the address belongs to this strip alone. It holds only
    // while the strip is neither reassigned nor copied and detached again.
    PictureWell well{strip.bits(), strip.bytesPerLine(), strip.width(), strip.height()};
    const CSize size = images->GetImageSize();
    const bool changed = d_->DrawColorPictures(buttons, well, size.cx, size.cy, hasView);
    if (changed) {
        apply(buttons);
        // apply() updates a button only when its image index differs. These pictures can change
        // under the same index, so the four slots are updated explicitly.
        for (int slot = 0; slot < 4; ++slot)
            UpdateButton(d_->buttonIndex(slot));
        AdjustSizeImmediate(true);
    }
    return changed;
}

void ColorSelectBar::UpdateColorButtons()
{
    // The pending rebuild draws them.
    if (d_->rebuildPending)
        return;
    drawPictures();
    repaint_.start();
}

bool ColorSelectBar::HasErrorText() const { return d_->errors.HasErrorText(); }

QString ColorSelectBar::TakeErrorText() { return d_->errors.TakeErrorText(); }

void ColorSelectBar::ResetForRebuild()
{
    RestoreOriginalState();
    // The map is keyed by position; entries kept from the replaced buttons would give their
    // commands to whatever menu button stands there next.
    menuCommands_.clear();
    d_->rebuildPending = true;
}

// The result tells whether the cursor was over the visible bar, not whether a colour was chosen: a
// cancelled dialog still gives true.
bool ColorSelectBar::onColorCommand(int command, QPoint cursor)
{
    QToolBar* bar = toolBar();
    if (!bar || !bar->isVisible() || !bar->rect().contains(bar->mapFromGlobal(cursor)))
        return false;
    pick(d_->OnColorCommand(command));
    return true;
}

void ColorSelectBar::onUpdate(int command, CCmdUI* cmdUI)
{
    const ColorButtonUpdate u = d_->UpdateFor(command);
    if (!u.valid)
        return;
    cmdUI->Enable(u.enabled);
    cmdUI->SetCheck(u.checked);
}

bool ColorSelectBar::OnButtonPress(int index)
{
    // While customising, the press is reported as taken and no dialog opens.
    if (IsCustomizeMode())
        return true;
    const ColorPick which = d_->PressPick(snapshot(), index);
    if (which == ColorPick::None)
        return false;
    pick(which);
    return true;
}

bool ColorSelectBar::chooseInDialog(ColorPick which, SIMD::Bgr24u& chosen)
{
    const UINT command = which == ColorPick::Finishing ? 32800u : which == ColorPick::TraceLine ? 32801u : 32802u;
    const int index = CommandToIndex(command);
    QToolBar* bar = toolBar();
    if (index < 0 || !bar)
        return false;
    const bool rightHand = theApp.IsRightHand();
    const QRect box = bar->actionGeometry(GetButton(index)->action());
    // actionGeometry is in the bar's own coordinates, so the corner is mapped to the screen. The
    // dialog is anchored at the button's lower right corner for a right-handed user, otherwise at
    // the lower left.
    const QPoint anchor = bar->mapToGlobal(QPoint(rightHand ? box.right() : box.left(), box.bottom()));
    Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    const SIMD::Bgr24u present = which == ColorPick::Finishing   ? options.select.get()
                                 : which == ColorPick::TraceLine ? options.line.get()
                                                                 : options.bg.get();
    CColorPaletteDlg dialog(nullptr);
    dialog.SetColor(present);
    dialog.SetColorName(AfxLoadString(idChooseColorLabel));
    dialog.HideNameField();
    if (which == ColorPick::TraceLine)
        dialog.SetGrayOnly();
    dialog.SetRefuseReservedColors(which == ColorPick::Finishing);
    dialog.SetPlacement(anchor, rightHand ? 1 : 0);
    if (dialog.DoModal() != IDOK)
        return false;
    // Written only after OK; on each false return the caller's colour is left as it was.
    chosen = dialog.GetColor();
    return true;
}

bool ColorSelectBar::pick(ColorPick which)
{
    if (which == ColorPick::None)
        return false;
    SIMD::Bgr24u chosen;
    if (!chooseInDialog(which, chosen))
        return false;
    switch (which) {
    case ColorPick::Finishing:
    case ColorPick::Transparent:
        // The colour travels by value inside WPARAM, so nothing has to outlive this call. Posting
        // returns before the message is handled, so the option need not have changed yet when
        // pick() returns.
        if (MainFrame* frame = GetMainFrame())
            frame->PostMessage(which == ColorPick::Finishing ? WM_PICKED_COLOR : WM_BACKGROUND_COLOR,
                               WPARAM(chosen.value), 0);
        break;
    case ColorPick::TraceLine:
        // The pictures are redrawn only if setLine reports true.
        if (Property::theProp.toolOptions.setLine(chosen))
            drawPictures();
        break;
    case ColorPick::None: break;
    }
    return true;
}

void ColorSelectBar::relayout()
{
    AdjustSizeImmediate(true);
    if (QToolBar* bar = toolBar())
        bar->update();
}

} // namespace Kestrova
