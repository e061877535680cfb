/*
 * Builds the bar that holds the options of the current tool and keeps it in step with the view.
 * InstallControls puts combo boxes and text buttons in place of the plain toolbar buttons. The
 * refreshes then work on a snapshot of the buttons: d_ edits it, apply writes it back, and
 * relayout runs only if something changed. Values travel apart from that snapshot, through the
 * OptionControls overrides at the end, which find a control by its command and answer false when
 * it is not there. A floated bar is sent back to its dock by a timer.
 */
#include "pane/toolbar/optionbar.h"

#include "pane/toolbar/toolbox.h"

#include "afx/res/resources.h"
#include "common/property/main.h"

#include "resource_ids.h"
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolBar>

namespace Kestrova {

namespace {

// The recipe for one combo box. The sample is only measured for the width and never added to the
// list; each item pairs its text with an integer kept as item data.
struct ComboSpec {
    int command;
    bool editable;
    QString sample;
    std::vector<std::pair<QString, int>> items;
};

// Runs each value through a printf pattern and keeps the value as item data: 30 with "%d %%" gives
// the text "30 %" and the data 30. The pattern must take exactly one int.
std::vector<std::pair<QString, int>> numbers(std::initializer_list<int> values, const char* pattern)
{
    std::vector<std::pair<QString, int>> out;
    for (int v : values)
        out.emplace_back(QString::asprintf(pattern, v), v);
    return out;
}

std::vector<ComboSpec> comboSpecs(const Property::ToolOptionsSection& section)
{
    // Half sizes such as 1.5 do not fit the integer item data, so these items all carry 0 and only
    // their text tells them apart.
    std::vector<std::pair<QString, int>> diameters;
    for (const char* d : {"1", "1.5", "2", "2.5", "3", "3.5", "4", "5", "6", "7", "8", "9", "10", "12", "14", "15"})
        diameters.emplace_back(QStringLiteral("%1 px").arg(QLatin1String(d)), 0);
    // One item for each blur step the section allows, both limits included: limits of 0 and 3
    // would give four items.
    std::vector<std::pair<QString, int>> blurs;
    for (int v = section.pencilBlur.minimum(); v <= section.pencilBlur.maximum(); ++v)
        blurs.emplace_back(QString::number(v), v);
    // Numbers the texts by their place in the list, so the first id gets 0 and the third 2.
    // Reordering the ids changes the number that belongs to a text.
    const auto strings = [](std::initializer_list<int> ids) {
        std::vector<std::pair<QString, int>> out;
        int n = 0;
        for (int id : ids)
            out.emplace_back(AfxLoadString(unsigned(id)), n++);
        return out;
    };
    return {
        {ID_BRUSH_WIDTH, true, QStringLiteral("500 px"),
         numbers(
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 20, 25, 30, 40, 50, 60, 70, 80, 100, 150, 200, 300, 400, 500},
             "%d px")},
        {ID_TRACE_PEN_WIDTH, true, QStringLiteral("20 px"),
         numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 20}, "%d px")},
        {ID_PENCIL_DIAMETER, true, QStringLiteral("14.5 px"), diameters},
        {ID_PENCIL_BLUR, true, QString::number(section.pencilBlur.maximum()), blurs},
        {ID_CHANGE_COLOR_PIXELS, true, QStringLiteral("1000000 px"),
         numbers({10, 25, 50, 100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 250000, 500000, 1000000},
                 "%d px")},
        {ID_CHANGE_COLOR_MODE, false, AfxLoadString(IDS_OPTION_CONTIGUOUS_AREA),
         strings({5638, 5639, IDS_OPTION_CONTIGUOUS_AREA})},
        {ID_PASTE_MATERIAL, false, AfxLoadString(IDS_OPTION_PASTE_TRACE_LINES_ONLY),
         strings({5641, 5642, IDS_OPTION_PASTE_TRACE_LINES_ONLY})},
        {ID_PASTE_TRANSPARENCY, true, QStringLiteral("50 %"), numbers({10, 20, 30, 40, 50}, "%d %%")},
    };
}

} // namespace

OptionBar::OptionBar(const Property::_DataBool* palette)
    : ColorSelectBar(IDR_OPTIONBAR, 4497, 3119, IDR_OPTIONBAR + 4096, palette), d_(Property::theProp.toolOptions)
{
    SetMiniFrameRTC(RUNTIME_CLASS(ToolBoxFrame));
}

bool OptionBar::Create(CFrameWnd* parent)
{
    if (!ColorSelectBar::Create(parent))
        return false;
    // One row, however narrow the dock.
    toolBar()->setOrientation(Qt::Horizontal);
    // The slot captures the window handle, not the bar, and looks the bar up again on each signal.
    // If the handle no longer leads to an OptionBar, the cast gives null and nothing happens.
    const HWND handle = GetSafeHwnd();
    QObject::connect(toolBar(), &QToolBar::topLevelChanged, toolBar(), [handle](bool floating) {
        if (auto* bar = dynamic_cast<OptionBar*>(CWnd::FromHandle(handle)); bar && floating)
            bar->OnAfterFloat();
    });
    return true;
}

void OptionBar::OnAfterFloat()
{
    // Stopping the timer first restarts the full 200 ms wait when the bar floats again before the
    // last wait has run out.
    KillTimer(redockTimer);
    SetTimer(redockTimer, 200);
}

void OptionBar::OnTimer(UINT_PTR id)
{
    if (id != redockTimer) {
        ColorSelectBar::OnTimer(id);
        return;
    }
    // Still dragged: the next tick looks again. A bar docked meanwhile
    // needs no more ticks.
    if (IsFloating() && ((QGuiApplication::mouseButtons() & Qt::LeftButton) || !frame()))
        return;
    // Reached once the button is up and the frame exists, but also when the bar is already docked,
    // since the test above waits only while it floats. The timer stops here, so one float leads to
    // one redocking.
    KillTimer(redockTimer);
    DockBack();
    AdjustSizeImmediate(true);
}

bool OptionBar::UpdateState(bool hasView)
{
    bool changed = ColorSelectBar::UpdateState(hasView);
    // Taken after the base's update; an earlier snapshot would make apply write back the state
    // from before it.
    BarButtons buttons = snapshot();
    if (d_.UpdateToolButton(buttons, 0, palette_ && palette_->get())) {
        apply(buttons);
        changed = true;
    }
    if (changed)
        relayout();
    return changed;
}

bool OptionBar::HasErrorText() const { return ColorSelectBar::HasErrorText() || d_.errors.HasErrorText(); }

QString OptionBar::TakeErrorText()
{
    const QString own = d_.errors.TakeErrorText();
    return ColorSelectBar::TakeErrorText() + own;
}

// Looks the control up afresh on each call, so no pointer to a replaced button is kept. An unknown
// command and a button of another kind both give null.
CMFCToolBarComboBoxButton* OptionBar::combo(int command) const
{
    const int index = CommandToIndex(UINT(command));
    return index < 0 ? nullptr : dynamic_cast<CMFCToolBarComboBoxButton*>(GetButton(index));
}

// Works in a fixed order: the combo boxes, the text buttons, hiding the lent tool pictures, and
// last the tool button with its picture. A control that cannot be placed adds its command to the
// error text and the rest are still installed.
void OptionBar::InstallControls()
{
    const QFontMetrics metrics(toolBar()->font());
    for (const ComboSpec& spec : comboSpecs(Property::theProp.toolOptions)) {
        // The sample text sets the width; the arrow and frame come on top.
        const int width = metrics.horizontalAdvance(spec.sample) + 32;
        const int replaced = ReplaceButton(UINT(spec.command), [&] {
            auto c = std::make_unique<CMFCToolBarComboBoxButton>(UINT(spec.command), -1, 0, width);
            for (const auto& [text, data] : spec.items)
                c->AddItem(text, data);
            return c;
        });
        CMFCToolBarComboBoxButton* c = combo(spec.command);
        if (replaced <= 0 || !c || !c->comboBox()) {
            d_.errors.AddErrorLine(spec.command);
            continue;
        }
        QComboBox* box = c->comboBox();
        if (spec.editable) {
            box->setEditable(true);
            // Without this Qt would add a typed text such as "37 px" to the list when Enter is
            // pressed.
            box->setInsertPolicy(QComboBox::NoInsert);
            // Enter in the edit field posts the combo's own command, so a typed value is announced
            // under the same id as the control. The line edit exists only because the box was made
            // editable above.
            const HWND handle = GetSafeHwnd();
            const UINT id = UINT(spec.command);
            QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, box, [handle, id] {
                if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
                    owner->postCommand(id);
            });
        }
    }
    const auto textButton = [this](int command, UINT text, unsigned style) {
        const int replaced = ReplaceButton(UINT(command), [&] {
            auto b = std::make_unique<CMFCToolBarButton>(UINT(command), -1, AfxLoadString(text));
            b->m_nStyle = style;
            b->m_bText = true;
            b->m_bImage = false;
            return b;
        });
        if (replaced <= 0)
            d_.errors.AddErrorLine(command);
    };
    textButton(ID_PRESSURE, 5636, TBBS_CHECKBOX);
    textButton(ID_PASTE_END, 5645, TBBS_BUTTON);
    // Only a checkable QAction can be checked, and the replaced button may have no action at all.
    if (QAction* a =
            GetButton(CommandToIndex(ID_PRESSURE)) ? GetButton(CommandToIndex(ID_PRESSURE))->action() : nullptr)
        a->setCheckable(true);
    // The tool pictures are lent to the tool button, never shown.
    BarButtons buttons = snapshot();
    // Button 62 stands for the whole range: if it is already hidden, 62 to 81 are left alone.
    if (buttons.IsVisible(62))
        buttons.SetRange(62, 81, false);
    apply(buttons);
    const bool palette = palette_ && palette_->get();
    if (!replaceByMenuButton(CommandToIndex(ID_CURRENT_TOOL), IDR_OPTIONBAR_TOOLS, 4, palette))
        d_.errors.AddErrorLine(ID_CURRENT_TOOL);
    // The new tool button carries the resource's picture: it shows the
    // chosen tool at once, before a view refreshes the bar.
    BarButtons withTool = snapshot();
    // A command below 1 asks for the tool stored in the section, so the picture is right even
    // without a view.
    if (d_.UpdateToolButton(withTool, -1, palette))
        apply(withTool);
    relayout();
}

bool OptionBar::UpdateFromTool(const OptionBarView* view, const OptionBarGroups& groups)
{
    // A view without a tool leaves even the base's state untouched, while a null view goes on and
    // is shown as no view.
    if (view && !view->hasTool)
        return false;
    bool changed = ColorSelectBar::UpdateState(view != nullptr);
    BarButtons buttons = snapshot();
    // The bar passes itself as the controls. Values are written straight into them during this
    // call; the result speaks only for the buttons in the snapshot, so a new value alone causes no
    // relayout.
    if (d_.UpdateVisibility(buttons, *this, view, groups)) {
        apply(buttons);
        changed = true;
    }
    if (changed)
        relayout();
    return changed;
}

bool OptionBar::editText(int command, QString& text) const
{
    const CMFCToolBarComboBoxButton* c = combo(command);
    if (!c || !c->comboBox())
        return false;
    text = c->comboBox()->currentText();
    return true;
}

bool OptionBar::setEditText(int command, const QString& text)
{
    CMFCToolBarComboBoxButton* c = combo(command);
    // Fixed lists refuse text; they are set through selectItem instead.
    if (!c || !c->comboBox() || !c->comboBox()->isEditable())
        return false;
    // Rewriting an equal text would move the cursor of someone typing in the field during a
    // refresh.
    if (c->comboBox()->currentText() != text)
        c->comboBox()->setEditText(text);
    return true;
}

bool OptionBar::selection(int command, int& index) const
{
    const CMFCToolBarComboBoxButton* c = combo(command);
    if (!c)
        return false;
    index = c->GetCurSel();
    return true;
}

bool OptionBar::selectItem(int command, int index)
{
    CMFCToolBarComboBoxButton* c = combo(command);
    if (!c)
        return false;
    // The false is MFC's notify argument: showing a stored setting must not look like a choice by
    // the user.
    if (c->GetCurSel() != index)
        c->SelectItem(index, false);
    return true;
}

bool OptionBar::setCheck(int command, bool checked)
{
    const int index = CommandToIndex(UINT(command));
    CMFCToolBarButton* b = index < 0 ? nullptr : GetButton(index);
    if (!b)
        return false;
    b->m_nStyle = TBBS_CHECKBOX | (checked ? TBBS_CHECKED : 0u);
    // The check mark lives in the button style and in the action, so both are set together.
    // setChecked emits toggled but not triggered.
    if (QAction* a = b->action()) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
    return true;
}

} // namespace Kestrova
