/*
 * Runs a zoom combo box inside a panel toolbar and keeps it in step with the bound view. Enter in
 * the field posts the combo's command; the host answers it with ApplyZoomText, which parses,
 * clamps and sets the view's scale. In the other direction ShowZoom writes the view's scale into
 * the field, and UpdateZoomList rebuilds list and width for the current limits before calling it.
 * Both zoom paths start a short timer whose handler refreshes the buttons. Until Create has
 * succeeded in making the toolbar, these operations do nothing.
 */
#include "pane/dockable/navigator/NavigatorBar.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/dlg/data_exchange.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dview.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>

#include <cmath>
#include <set>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\navigator\\NavigatorBar";

// The constructor inserts and the destructor erases, so a pointer found here belongs to a bar that
// still exists. The set is made at first use.
std::set<NavigatorBar*>& liveBars()
{
    static std::set<NavigatorBar*> bars;
    return bars;
}

// The combo's width for a text: the text, the frame and the arrow.
int comboWidthFor(const QComboBox& combo, const QString& text)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // The style sizes an editable combo differently from a plain one, so the option must say which
    // it is.
    option.editable = true;
    const QSize content(combo.fontMetrics().horizontalAdvance(text) + 4, combo.fontMetrics().height());
    return combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, &combo).width();
}
} // namespace

QString FormatZoomPercent(float scale) { return QString::asprintf("%.1f %%", double(scale * 100.0f)); }

// "150" gives 1.5 and so does "150abc", while "abc" gives 0, which ApplyZoomText raises to the
// view's minimum.
std::optional<float> ParseZoomPercent(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // An infinite number is clamped by the caller.
    return float(NumberText::leadingDouble(text) / 100.0);
}

std::vector<QString> ZoomListItems(float lo, float hi)
{
    std::vector<QString> items;
    items.push_back(FormatZoomPercent(hi));
    // Walks the table from its end, so the falling order of the list rests on the table rising.
    // The strict comparison leaves out a step equal to a limit, which is listed already.
    for (std::size_t i = D2DScaledBitmapData::zoomTableSize; i-- > 0;) {
        const float t = D2DScaledBitmapData::zoomTable[i];
        if (lo < t && t < hi)
            items.push_back(FormatZoomPercent(t));
    }
    items.push_back(FormatZoomPercent(lo));
    return items;
}

class NavigatorBarPrivate {
public:
    NavigatorBarPrivate(NavigatorBar* owner_, D2DView* const* slot, UINT command)
        : owner(owner_), viewSlot(slot), comboCommand(command)
    {
    }

    // The slot is the host's own pointer variable, read at each call: the host rebinds the bar by
    // assigning to it, and it must outlive the bar.
    D2DView* view() const { return viewSlot ? *viewSlot : nullptr; }
    CMFCToolBarComboBoxButton* comboButton() const { return GetToolBarComboButton(owner, comboCommand); }
    QComboBox* comboWindow() const
    {
        CMFCToolBarComboBoxButton* button = comboButton();
        return button ? button->comboBox() : nullptr;
    }

    void InstallComboButton()
    {
        // Measured for the largest zoom that any view can have, as no view's own limits are known
        // yet; UpdateZoomList narrows the box later.
        const QString widest = FormatZoomPercent(D2DScaledBitmapData::globalMaxZoom());
        const UINT command = comboCommand;
        int width = 80;
        if (QToolBar* bar = owner->toolBar()) {
            // A throwaway combo, made as a child of the toolbar so that it is measured with the
            // toolbar's font and style. The 80 serves only when there is no toolbar.
            QComboBox probe(bar);
            probe.setEditable(true);
            width = comboWidthFor(probe, widest);
        }
        owner->ReplaceButton(
            command, [command, width] { return std::make_unique<CMFCToolBarComboBoxButton>(command, -1, 2u, width); });
        // The widget belongs to the button just put in, so it has to be fetched after the
        // replacement.
        if (QComboBox* combo = comboWindow()) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The field keeps what is typed: no completion from the list
            // ("250" would become its item "2500.0 %").
            combo->setCompleter(nullptr);
            // Enter in the field applies the text, as a choice from the list
            // does.
            const HWND handle = owner->GetSafeHwnd();
            // The handler keeps the window handle, not a pointer to the bar, and looks the bar up
            // when Enter is pressed; a handle that no longer leads to a NavigatorBar does nothing.
            QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [handle, command] {
                if (auto* bar = dynamic_cast<NavigatorBar*>(CWnd::FromHandle(handle)))
                    bar->postCommand(command);
            });
        }
    }

    void StartRedrawTimer()
    {
        if (!created || !updateTarget)
            return;
        // A pending timer is started over, so a run of zoom changes ends in one button refresh, 10
        // ms after the last of them.
        if (redrawTimer != 0)
            owner->KillTimer(redrawTimer);
        redrawTimer = owner->SetTimer(NavigatorBar::redrawTimerId, 10);
    }

    NavigatorBar* owner;
    D2DView* const* viewSlot;
    UINT comboCommand;
    bool created = false;
    // The limits for which the list was last built; UpdateZoomList leaves the items alone while
    // they stay equal.
    float listMinimum = 0.0f;
    float listMaximum = 0.0f;
    // Not owned. While it is null no redraw timer starts.
    CFrameWnd* updateTarget = nullptr;
    // 0 when no timer is pending, otherwise the id that OnTimer must match.
    UINT_PTR redrawTimer = 0;
    // The combo's width for the maximum it was measured for.
    float widthMaximum = 0.0f;
    // 0 until first measured, which forces the measuring.
    int comboWidth = 0;
};

NavigatorBar::NavigatorBar(D2DView* const* viewSlot, UINT idr, UINT idb, UINT idw, UINT menuId, UINT comboCommand)
    : PanelToolBar(idr, idb, idw, menuId), d_(std::make_unique<NavigatorBarPrivate>(this, viewSlot, comboCommand))
{
    liveBars().insert(this);
    // Each new bar sets the same static function, so doing it repeatedly is harmless; it walks all
    // live bars, not just this one.
    D2DScaledBitmapData::zoomLimitsApplied = &NavigatorBar::UpdateAllZoomLists;
}

NavigatorBar::~NavigatorBar()
{
    // The bar leaves the set before its data goes, so UpdateAllZoomLists cannot pick one that is
    // half gone.
    liveBars().erase(this);
    d_.reset();
}

UINT NavigatorBar::comboCommand() const { return d_ ? d_->comboCommand : 0; }

CSize NavigatorBar::CalcFixedSize() const
{
    const QToolBar* bar = toolBar();
    if (!bar)
        return CSize{0, 0};
    const QSize hint = bar->sizeHint();
    return CSize{hint.width(), hint.height()};
}

int NavigatorBar::LeastWidth() const
{
    const QToolBar* bar = toolBar();
    return bar ? bar->minimumSizeHint().width() : 0;
}

bool NavigatorBar::Create(CWnd* parent)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, 259, {}, {}}, [&] {
        // made stays false when the base creation fails or the work below does not reach its end.
        if (!d_ || !PanelToolBar::Create(parent))
            return;
        d_->created = true;
        d_->InstallComboButton();
        made = true;
    });
    return made;
}

void NavigatorBar::ApplyZoomText()
{
    RunInErrorLadderBox({sourceName, 287, {}, {}}, [&] {
        if (!d_ || !d_->created)
            return;
        D2DView* view = d_->view();
        QComboBox* combo = d_->comboWindow();
        if (!view || !combo)
            return;
        const std::optional<float> typed = ParseZoomPercent(combo->currentText());
        // The text is taken: the zoom the view now shows may replace it.
        if (QLineEdit* field = combo->lineEdit())
            field->setModified(false);
        // An empty field changes no zoom. Its modified mark is already cleared, so the next
        // ShowZoom puts the view's number back.
        if (!typed)
            return;
        // Clamped to this view's limits: with a maximum of 16, a typed "2500" becomes 25 and then
        // 16. An infinite number ends at the maximum too.
        const ZoomLimits limits = ZoomLimitsOf(view);
        float z = *typed;
        if (z < limits.minimum)
            z = limits.minimum;
        if (z > limits.maximum)
            z = limits.maximum;
        view->SetScale(view->scaledData.scrollPos, z, true, true);
        d_->StartRedrawTimer();
    });
}

void NavigatorBar::OnUpdateZoomCombo(CCmdUI* cmdUI) { cmdUI->Enable(d_ && d_->view() != nullptr); }

void NavigatorBar::ShowZoom()
{
    RunInErrorLadderBox({sourceName, 274, {}, {}}, [&] {
        if (!d_ || !d_->created)
            return;
        QComboBox* combo = d_->comboWindow();
        if (!combo)
            return;
        const D2DView* view = d_->view();
        // A zoom being typed stays until Enter applies it: the view shows
        // its zoom here whenever it repaints, which it does while the user
        // types in the box.
        const QLineEdit* field = combo->lineEdit();
        // Both parts are needed: text that was typed and then left, with the focus elsewhere, no
        // longer counts and is overwritten with the view's zoom.
        const bool typing = field && field->isModified() && (combo->hasFocus() || field->hasFocus());
        if (!typing)
            combo->setEditText(view ? FormatZoomPercent(view->scaledData.scale) : QString());
        d_->StartRedrawTimer();
    });
}

void NavigatorBar::UpdateZoomList()
{
    RunInErrorLadderBox({sourceName, 267, {}, {}}, [&] {
        if (!d_ || !d_->created)
            return;
        CMFCToolBarComboBoxButton* button = d_->comboButton();
        if (!button)
            return;
        const ZoomLimits limits = ZoomLimitsOf(d_->view());
        {
            // The guard lasts to the end of this block only, so it is gone before the width step
            // below lays the bar out.
            const UpdatesOff rebuild(toolBar());
            if (limits.minimum != d_->listMinimum || limits.maximum != d_->listMaximum) {
                d_->listMinimum = limits.minimum;
                d_->listMaximum = limits.maximum;
                // Rebuilding the list must not change the shown text.
                QComboBox* combo = button->comboBox();
                const QString text = combo ? combo->currentText() : QString();
                button->RemoveAllItems();
                for (const QString& item : ZoomListItems(limits.minimum, limits.maximum))
                    button->AddItem(item);
                if (combo)
                    combo->setEditText(text);
            }
        }
        if (QComboBox* combo = button->comboBox()) {
            // Measured once per maximum: the style's sizing is most of a
            // rebinding.
            if (d_->widthMaximum != limits.maximum || d_->comboWidth == 0) {
                d_->widthMaximum = limits.maximum;
                d_->comboWidth = comboWidthFor(*combo, FormatZoomPercent(limits.maximum));
            }
            const int width = d_->comboWidth;
            // The minimum is tested as well, because a box that merely happens to have the right
            // width has not been fixed to it and could still be resized.
            if (combo->width() != width || combo->minimumWidth() != width) {
                combo->setFixedWidth(width);
                AdjustSizeImmediate(false);
                // Goes up from the owner to the nearest panel and lays out that one alone, since a
                // new bar width can change how its rows are arranged.
                for (CWnd* up = GetOwner(); up; up = up->GetParent())
                    if (auto* pane = dynamic_cast<PanelBase*>(up)) {
                        pane->RelayoutNow();
                        break;
                    }
                Invalidate(true);
            }
        }
        // Comes last and also runs when the list was left alone, so each call brings the shown
        // text up to date.
        ShowZoom();
    });
}

void NavigatorBar::UpdateAllZoomLists()
{
    // A bar may go while another's list is rebuilt (a relayout): walk a copy.
    const std::set<NavigatorBar*> bars = liveBars();
    // The copy may hold bars destroyed since it was taken, so the live set is asked before the
    // pointer is used.
    for (NavigatorBar* bar : bars)
        if (liveBars().count(bar))
            bar->UpdateZoomList();
}

void NavigatorBar::SetUpdateTarget(CFrameWnd* frame)
{
    if (d_)
        d_->updateTarget = frame;
}

void NavigatorBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    if (d_ && d_->updateTarget) {
        // With a target set, the call goes straight to CMFCToolBar, past PanelToolBar's handling,
        // and the frame passed in is ignored.
        CMFCToolBar::OnUpdateCmdUI(d_->updateTarget, disableIfNoHandler);
        return;
    }
    PanelToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

void NavigatorBar::OnTimer(UINT_PTR id)
{
    bool handled = false;
    RunInErrorLadderBox({sourceName, 309, {}, {}}, [&] {
        // Only the bar's own pending timer is taken; any other id goes on to the base class below.
        if (!d_ || !d_->created || !d_->updateTarget || d_->redrawTimer == 0 || id != d_->redrawTimer)
            return;
        // Killed before the buttons are updated, which makes the repeating timer fire once per
        // start.
        KillTimer(d_->redrawTimer);
        d_->redrawTimer = 0;
        for (int i = 0; i < GetCount(); ++i)
            UpdateButton(i);
        handled = true;
    });
    if (!handled)
        PanelToolBar::OnTimer(id);
}

} // namespace Kestrova
