// The digitalise tab base: binding to the option record, preview requests,
// slider and edit handling, ranges, the white background.
#include "dialog/import/tab/digitalize_tab_dlg.h"

#include "dialog/import/data/import_data.h"
#include "dialog/import/import_page_digitalize.h"
#include "dialog/import/tab/digitalize_rules.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "resource_ids.h"

#include <QLineEdit>
#include <QPalette>
#include <QSlider>
#include <QWidget>

namespace Kestrova {

namespace {

// Typing gets the longer delay, which leaves time to finish a number before its preview is due.
constexpr UINT clickDelay = 50, typingDelay = 800;

ErrorSite site(const char* source, int line) { return ErrorSite{source, line, QString(), QString()}; }

} // namespace

DigitalizeTabDlg::DigitalizeTabDlg(UINT id, std::int32_t defaultId, ImportData& data, CImportPageDigitalize* owner)
    : UiDialog(id, nullptr), dialogId(id), defaultTimerId(defaultId), importData(data),
      option(data.data.switches.options), section(Property::theProp.importOption), page(owner)
{
}

const MessageMap* DigitalizeTabDlg::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onMessage<&DigitalizeTabDlg::OnHScroll>(WM_HSCROLL),
    };
    static constexpr MessageMap map{&CDialog::GetThisMessageMap, entries};
    return &map;
}

// All seven tabs share this class, so the name reported with an error is chosen by the dialog id.
const char* DigitalizeTabDlg::sourceName() const
{
    switch (dialogId) {
    case IDD_DIGITALIZE_MODE_TAB: return "src\\dialog\\import\\tab\\digitalizemodetab";
    case IDD_DIGITALIZE_FILTER_TAB: return "src\\dialog\\import\\tab\\digitalizefiltertab";
    case IDD_DIGITALIZE_CHANGE_TAB: return "src\\dialog\\import\\tab\\digitalizechangetab";
    case IDD_DIGITALIZE_WIDTH_TAB: return "src\\dialog\\import\\tab\\digitalizewidthtab";
    case IDD_DIGITALIZE_ERASE_DUST_TAB: return "src\\dialog\\import\\tab\\digitalizeerasedusttab";
    case IDD_DIGITALIZE_DARK_LINE_TAB: return "src\\dialog\\import\\tab\\digitalizedarklinetab";
    case IDD_DIGITALIZE_REPAIR_LINE_TAB: return "src\\dialog\\import\\tab\\digitalizerepairlinetab";
    default: return "src\\dialog\\import\\tab\\digitalizetabdlg";
    }
}

// Returns true only if the child was made; made keeps its false if the work inside the box does
// not get that far.
bool DigitalizeTabDlg::Create(CWnd* parent)
{
    if (!parent)
        return false;
    bool made = false;
    RunInErrorLadderBox(site("src\\dialog\\import\\tab\\digitalizetabdlg", __LINE__), [&] {
        // A part of the page, not a window of its own.
        made = CDialog::CreateChild(dialogId, parent);
    });
    return made;
}

bool DigitalizeTabDlg::OnInitDialog()
{
    RunInErrorLadderBox(site(sourceName(), __LINE__), [&] {
        // White behind the tab and its texts, as the page's tab row shows it.
        QWidget* w = widget();
        // Setting the colours is not enough: a child widget leaves its background to the parent
        // unless autoFillBackground is on.
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
        Exchange(true);
        // Must come before the final load, because a slider limits the position it is given to its
        // current range.
        SetRanges();
        // Enter in an edit asks the edit's preview.
        for (QLineEdit* line : w->findChildren<QLineEdit*>()) {
            // The Qt edit does not carry its control id here, so it is found by comparing with the
            // edit behind each id. The id is then captured for EnterTimerId.
            for (UINT id = IDC_EDIT_1; id <= IDC_EDIT_11; ++id) {
                CEdit* edit = item<CEdit>(id);
                if (edit && edit->edit() == line) {
                    QObject::connect(line, &QLineEdit::returnPressed, line, [this, id] {
                        if (const std::int32_t timer = EnterTimerId(id))
                            RequestPreview(timer);
                    });
                }
            }
        }
        // From here on commands reach OnControl and previews can be requested. Until this line
        // both are held back, so filling the tab does not count as input.
        lock = 0;
        Exchange(false);
    });
    return true;
}

void DigitalizeTabDlg::keyCommand(UINT id)
{
    // Enter belongs to the edits (returnPressed above); Esc to the wizard.
    if (id == IDCANCEL)
        if (CDialog* owner = dynamic_cast<CDialog*>(GetParent()))
            owner->keyCommand(id);
}

// Wraps every exchange in quiet_, so that sliders moved by a load are not answered by OnHScroll.
// It is a counter because calls nest: setSliderPos inside a load raises it to 2 and must leave it
// at 1, not clear it.
bool DigitalizeTabDlg::Exchange(bool save)
{
    ++quiet_;
    const bool ok = UpdateData(save);
    --quiet_;
    return ok;
}

// A timerId of 0 stands for the tab's own stage. Nothing is requested while the tab is being set
// up or when it has no page.
void DigitalizeTabDlg::RequestPreview(std::int32_t timerId)
{
    if (lock || !page)
        return;
    page->RequestPreview(UINT_PTR(timerId ? timerId : defaultTimerId), clickDelay);
}

void DigitalizeTabDlg::RequestPreviewLater(std::int32_t timerId)
{
    if (lock || !page)
        return;
    page->RequestPreview(UINT_PTR(timerId ? timerId : defaultTimerId), typingDelay);
}

// Stores the number as typed, without applying a range. An empty edit changes nothing and asks for
// no preview, so clearing it to type anew is harmless, whereas a lone "-" already counts as 0.
void DigitalizeTabDlg::OnEditChanged(UINT editId, std::int32_t& field, std::int32_t timerId)
{
    if (lock)
        return;
    RunInErrorLadderBox(site("src\\dialog\\import\\tab\\digitalizetabdlg", __LINE__), [&] {
        const auto value = DigitalizeRules::typedInteger(GetDlgItemText(editId));
        if (!value)
            return;
        field = *value;
        RequestPreviewLater(timerId);
    });
}

// Like OnEditChanged, with the slider following the text. A number beyond the slider's range stays
// in the field as typed, while the slider stops at its end.
void DigitalizeTabDlg::OnSliderEditChanged(UINT editId, UINT sliderId, std::int32_t& field, std::int32_t timerId)
{
    if (lock)
        return;
    RunInErrorLadderBox(site("src\\dialog\\import\\tab\\digitalizetabdlg", __LINE__), [&] {
        const auto value = DigitalizeRules::typedInteger(GetDlgItemText(editId));
        if (!value)
            return;
        field = *value;
        // Moved quietly, or OnHScroll could answer by rewriting the edit the user is still typing
        // in.
        setSliderPos(sliderId, field);
        RequestPreviewLater(timerId);
    });
}

void DigitalizeTabDlg::setSliderPos(UINT sliderId, std::int32_t pos)
{
    if (CSliderCtrl* slider = item<CSliderCtrl>(sliderId)) {
        ++quiet_;
        slider->SetPos(pos);
        --quiet_;
    }
}

void DigitalizeTabDlg::SetSliderRange(UINT sliderId, const Item& range)
{
    if (CSliderCtrl* slider = item<CSliderCtrl>(sliderId)) {
        ++quiet_;
        slider->SetRange(range.minimum(), range.maximum(), true);
        --quiet_;
    }
}

void DigitalizeTabDlg::SetSpinRange(UINT spinId, UINT editId, const Item& range)
{
    CSpinButtonCtrl* spin = item<CSpinButtonCtrl>(spinId);
    if (!spin)
        return;
    // With the edit as buddy the arrows change its text, so their steps reach the option by the
    // same way as typing.
    spin->SetBuddy(item<CEdit>(editId));
    // The control's range message packs each limit into 16 bits.
    spin->SetRange32(std::int16_t(range.minimum()), std::int16_t(range.maximum()));
    // Pairs of seconds held and step: 1 at first, 2 after two seconds, 5 after four.
    spin->SetAccel({{0, 1}, {2, 2}, {4, 5}});
}

// A tab without sliders keeps this version, and OnHScroll then leaves the record alone.
std::int32_t* DigitalizeTabDlg::FindSliderField(UINT, UINT&) { return nullptr; }

// Carries a slider move into the option and the edit beside it. The tab names field and edit
// through FindSliderField, so this code serves all tabs.
LRESULT DigitalizeTabDlg::OnHScroll(WPARAM wParam, LPARAM lParam)
{
    RunInErrorLadderBox(site("src\\dialog\\import\\tab\\digitalizetabdlg", __LINE__), [&] {
        // Ignores moves made by the program itself, which raise quiet_ around them.
        if (lock || quiet_)
            return;
        const UINT code = UINT(wParam & 0xFFFF);
        if (code == SB_PAGELEFT || code == SB_PAGERIGHT || code == SB_LEFT || code == SB_RIGHT)
            return;
        // The end of a scroll brings no new value; the moves before it have stored one, so only
        // the preview is left to request.
        if (code == SB_ENDSCROLL) {
            RequestPreview(0);
            return;
        }
        auto* slider = dynamic_cast<CSliderCtrl*>(CWnd::FromHandle(HWND(lParam)));
        if (!slider)
            return;
        UINT editId = 0;
        std::int32_t* field = FindSliderField(slider->GetDlgCtrlID(), editId);
        if (!field)
            return;
        // The position is the high word read as signed, since ranges may go below zero: 0xFF9C is
        // -100.
        const int position = int(std::int16_t(wParam >> 16));
        // Line steps count from the stored value and not from the slider's position. The clamp
        // below then catches a typed number outside the range: 500 stepped up with a maximum of
        // 100 ends at 100.
        if (code == SB_LINELEFT)
            --*field;
        else if (code == SB_LINERIGHT)
            ++*field;
        else
            *field = position;
        *field = std::clamp(*field, std::int32_t(slider->GetRangeMin()), std::int32_t(slider->GetRangeMax()));
        SetDlgItemText(editId, QString::number(*field));
        // A move that is no drag (a key, a click on the groove) ends at
        // once; a drag asks its preview when it is released.
        if (!slider->slider()->isSliderDown())
            RequestPreview(0);
    });
    return 0;
}

bool DigitalizeTabDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (id == IDOK || id == IDCANCEL)
        return true; // a tab never ends as a dialog
    // During setup, and for controls the tab's table does not handle, the command goes on to the
    // base class.
    if (!lock) {
        bool handled = false;
        RunInErrorLadderBox(site(sourceName(), __LINE__), [&] { handled = OnControl(id, code); });
        if (handled)
            return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

// Ids without a control are skipped, so callers can pass a list without checking each one.
void DigitalizeTabDlg::show(UINT id, bool shown)
{
    if (CWnd* w = GetDlgItem(id); w && w->widget())
        w->widget()->setVisible(shown);
}

void DigitalizeTabDlg::enable(UINT id, bool enabled)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enabled);
}

} // namespace Kestrova
