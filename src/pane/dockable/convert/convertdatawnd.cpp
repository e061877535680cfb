#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "common/property/frame_settings.h"
#include "dialog/convert/convert_data_ctrl.h"
#include "document_view/paintview.h"
#include "frame_window/icon_dll.h"
#include "main/celvane_app.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/controls.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/convert_panel.h"
#include "common/strings/string_table.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\convert\\convertdatawnd";

int scaled(float scale, float value) { return int(scale * value + 0.5f); }

QString modeNameOf(int kind)
{
    switch (kind) {
    case 0: return LoadStringToWstr(3184);
    case 1: return LoadStringToWstr(3185);
    case 2: return LoadStringToWstr(3186);
    default: return {};
    }
}

void setShown(CWnd* wnd, bool show)
{
    if (wnd && wnd->widget())
        wnd->widget()->setVisible(show);
}

QRect screenRectOf(const CWnd* wnd)
{
    const QWidget* w = wnd ? wnd->widget() : nullptr;
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// One window at an edge: height is the strip's height (its width for a
// left or right row); centre limits the window's other length.
LayoutRow single(CWnd* wnd, std::uint32_t edge, int height, int gap = 2, int centre = 0)
{
    LayoutRow row;
    row.windows = {wnd};
    row.edge = edge;
    row.height = height;
    row.gap = gap;
    row.maxLength = std::uint32_t(std::max(0, centre));
    return row;
}

LayoutRow several(std::initializer_list<CWnd*> windows, std::uint32_t stretch, int height,
                  std::initializer_list<int> widths, std::uint32_t edge = LayoutRow::Top)
{
    LayoutRow row;
    std::size_t i = 0;
    for (CWnd* w : windows)
        row.windows[i++] = w;
    i = 0;
    for (int w : widths)
        row.widths[i++] = w;
    row.edge = edge;
    row.stretch = stretch;
    row.height = height;
    row.gap = 2;
    return row;
}

constexpr std::uint32_t leftAligned = 3, firstStretches = 4, labelThenField = 5, fieldThenFixed = 6;

SIMD::Bgr24u toBgr(std::uint32_t color) { return SIMD::Bgr24u(color); }
} // namespace

ConvertDataWnd::ConvertDataWnd(ConvertData* data, QString name)
    : m_data(data), m_name(std::move(name)), m_mode(&data->kind), m_modeName(modeNameOf(data->kind)),
      m_lastCutFolder(std::make_unique<fos::wpath_class>()), m_ctrl(std::make_unique<ConvertDataCtrl>(data, this)),
      m_tableList(this), m_layouts{RowLayout(this), RowLayout(this), RowLayout(this), RowLayout(this), RowLayout(this)}
{
    for (int i = 0; i < 5; ++i)
        m_targetNames[std::size_t(i)] = LoadStringToWstr(6288 + unsigned(i));
    m_msgProcessing = m_modeName + LoadStringToWstr(6275);
    m_msgCancelled = m_modeName + LoadStringToWstr(6279);
    m_msgCompleted = m_modeName + LoadStringToWstr(6280);
    m_msgNoCut = LoadStringToWstr(6372);
    m_msgOpenCutFirst = LoadStringToWstr(6373);
    m_msgNoCheckedRows = m_modeName + LoadStringToWstr(6381);
    m_msgActivateView = m_modeName + LoadStringToWstr(6379);
    m_msgNoOpenView = m_modeName + LoadStringToWstr(6382);
    m_msgNoColor = m_modeName + LoadStringToWstr(6375);
    m_msgNoCheckedCel = m_modeName + LoadStringToWstr(6383);
    m_msgFileOpenFailed = LoadStringToWstr(6384);
    m_msgViewReadOnly = m_modeName + LoadStringToWstr(6380);
    m_msgSdiMode = m_modeName + LoadStringToWstr(6376);

    const int pt = OS::Font::g_panelPoint;
    const float sx = OS::dpiMulX(), sy = OS::dpiMulY();
    m_minTableWidth = scaled(sx, 238);
    m_buttonGap = scaled(sx, 4);
    m_celColumnWidth = pt * 180 / 9;
    m_tallAreaHeight = scaled(sy, float(pt * 200 / 9));
    m_colorInfoWidth = scaled(sy, float(pt * 36 / 9));
    m_colorInfoHeight = scaled(sy, float(pt * 24 / 9));
    m_colorInfoMinWidth = scaled(sy, float(pt * 140 / 9));
    m_labelHeight = pt * 20 / 9;
    m_checkHeight = pt * 17 / 9;
    m_buttonHeight = pt * 25 / 9;
    m_comboHeight = pt * 23 / 9;
    m_buttonWidth = pt * 73 / 9;
    m_targetLabelWidth = pt * 53 / 9;
    m_cutLabelWidth = pt * 80 / 9;
    m_outputCheckWidth = pt * 153 / 9;
    m_saveCloseCheckWidth = pt * 192 / 9;
    m_previewCheckWidth = pt * 87 / 9;
    m_targetComboWidth = pt * 202 / 9;
    m_borderComboWidth = pt * 48 / 9;
    m_tableLabelWidth = pt * 79 / 9;
    m_borderLabelWidth = pt * 53 / 9;
    m_splitterHeight = scaled(sy, 10);
}

ConvertDataWnd::~ConvertDataWnd() = default;

bool ConvertDataWnd::Create(CWnd* parent)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setWindowTitle(QStringLiteral("ConvertDataWnd"));
        widget->setAutoFillBackground(true);
        widget->setBackgroundRole(QPalette::Window);
        made = CreateEx(widget, parent, idView);
        if (made)
            widget->show();
    });
    return made;
}

int ConvertDataWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto failed = [](bool ok, int line) { return !IsTrueFunc(ok, sourceName, line); };
        QWidget* host = widget();
        const QFont& font = OS::Font::g_panel;
        host->setFont(font);
        const QFontMetrics measure(font);
        m_splitCursor = QCursor(Qt::SplitVCursor);

        if (failed(m_toolBar.Create(this), __LINE__))
            return;
        if (QToolBar* t = m_toolBar.toolBar())
            t->setContentsMargins(0, 0, 0, 0);
        {
            const IconDLL icons(Property::frameSettings().panelIconSize.get());
            if (failed(icons.IsLoaded(), __LINE__) || failed(m_toolBar.LoadButtons(icons), __LINE__))
                return;
        }
        if (QWidget* t = m_toolBar.widget()) {
            t->setParent(host);
            t->show();
        }

        // Labels: measured for the metrics, then made.
        const struct {
            BaseStatic& label;
            UINT id;
            QString text;
            int* width;
        } labels[] = {{m_labelTarget, 3187, LoadStringToWstr(6283), &m_targetLabelWidth},
                      {m_labelTable, 3188, m_modeName + LoadStringToWstr(6282), &m_tableLabelWidth},
                      {m_labelCut, 3189, LoadStringToWstr(6284), &m_cutLabelWidth},
                      {m_labelBorder, 3193, LoadStringToWstr(6287), &m_borderLabelWidth},
                      {m_labelCelNames, 3191, LoadStringToWstr(6285), nullptr},
                      {m_labelCelNumbers, 3192, LoadStringToWstr(6286), nullptr},
                      {m_cutFolder, 3190, QString(), nullptr}};
        for (const auto& l : labels) {
            if (l.id != 3190) {
                if (l.width)
                    *l.width = std::max(*l.width, measure.horizontalAdvance(l.text));
                m_labelHeight = std::max(m_labelHeight, measure.height());
            }
            if (failed(l.label.Create(l.text, this, l.id, host), __LINE__))
                return;
            l.label.widget()->setFont(font);
        }
        if (QWidget* w = m_labelBorder.widget())
            if (auto* label = qobject_cast<QLabel*>(w))
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        const int checkMark =
            std::min(20, QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, host));
        // The style puts its label spacing between the mark and the text.
        const int checkSpacing = QApplication::style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, host);
        const struct {
            std::unique_ptr<CButton>& button;
            CButton::Style style;
            UINT id;
            QString text;
            int* width;
        } buttons[] = {
            {m_outputCheck, CButton::Style::Check, idOutputCheck, m_modeName + LoadStringToWstr(6300),
             &m_outputCheckWidth},
            {m_saveCloseCheck, CButton::Style::Check, idSaveCloseCheck, LoadStringToWstr(6299), &m_saveCloseCheckWidth},
            {m_previewCheck, CButton::Style::Check, idPreviewCheck, LoadStringToWstr(6298), &m_previewCheckWidth},
            {m_findPrevButton, CButton::Style::Push, idFindPrev, LoadStringToWstr(6306), nullptr},
            {m_findNextButton, CButton::Style::Push, idFindNext, LoadStringToWstr(6305), nullptr},
            {m_applyButton, CButton::Style::Push, idApply, m_modeName, nullptr},
            {m_applyAllButton, CButton::Style::Push, idApplyAll, LoadStringToWstr(6307) + m_modeName, nullptr}};
        int widestButton = 0, tallestButton = 0;
        for (const auto& b : buttons) {
            if (b.style == CButton::Style::Check) {
                *b.width = std::max(*b.width, measure.horizontalAdvance(b.text) + checkMark + checkSpacing + 4);
                m_checkHeight = std::max(m_checkHeight, std::max(measure.height(), checkMark + 2));
            } else {
                widestButton = std::max(widestButton, measure.horizontalAdvance(b.text));
                tallestButton = std::max(tallestButton, measure.height());
            }
            b.button = CButton::make(b.style, b.text, this, b.id);
            if (failed(b.button && b.button->widget(), __LINE__))
                return;
            b.button->widget()->setFont(font);
            b.button->widget()->setParent(host);
            b.button->widget()->show();
        }
        m_buttonWidth = std::max(m_buttonWidth, widestButton + int(8 * OS::dpiMulX()));
        m_buttonHeight = std::max(m_buttonHeight, tallestButton + int(8 * OS::dpiMulY()));

        for (auto [combo, id] : {std::pair{&m_targetCombo, idTargetCombo}, std::pair{&m_borderCombo, idBorderCombo}}) {
            if (failed(combo->Create(this, id, false), __LINE__))
                return;
            combo->widget()->setFont(font);
            combo->widget()->setParent(host);
            combo->widget()->show();
        }
        const int comboHeight = m_targetCombo.widget()->sizeHint().height();
        m_comboHeight = std::max(m_comboHeight, comboHeight);
        for (const QString& name : m_targetNames) {
            m_targetCombo.AddString(name);
            m_targetComboWidth = std::max(m_targetComboWidth, measure.horizontalAdvance(name) + comboHeight);
        }
        m_borderComboWidth =
            std::max(m_borderComboWidth, measure.horizontalAdvance(QStringLiteral("9 px")) + comboHeight);

        if (failed(m_tableList.Create(this, idTableList, 0), __LINE__))
            return;
        m_tableList.widget()->setParent(host);
        m_tableList.widget()->show();
        for (auto [list, id] :
             {std::pair{&m_celNameList, idCelNameList}, std::pair{&m_celNumberList, idCelNumberList}}) {
            if (failed(list->Create(this, id, LV_VIEW_TILE), __LINE__))
                return;
            list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_CHECKBOXES);
            list->widget()->setFont(font);
            list->widget()->setParent(host);
            list->widget()->show();
        }
        for (CWnd* p = GetParent(); p; p = p->GetParent())
            if (auto* pane = dynamic_cast<PanelBase*>(p)) {
                m_tableList.SetOwner(pane);
                m_celNameList.SetOwner(pane);
                m_celNumberList.SetOwner(pane);
                break;
            }

        m_colorInfo = std::make_unique<D2DSpoitColorWnd>();
        if (failed(m_colorInfo->Create(this, idColorInfo), __LINE__))
            return;
        m_colorInfo->widget()->setParent(host);
        m_colorInfo->widget()->show();
        for (auto& filler : m_fillers) {
            filler = std::make_unique<BaseStatic>();
            if (failed(filler->Create(QString(), this, 0xFFFF, host), __LINE__))
                return;
            filler->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
            filler->widget()->hide();
        }
        UpdateTitle();
        result = 0;
    });
    return result;
}

void ConvertDataWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (widget())
        RecalcLayout();
}

void ConvertDataWnd::OnDestroy()
{
    // The view's image is restored when its preview outlives the window.
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (PaintView* view = GetTargetView())
            view->EndPreview();
    });
    for (auto& layout : m_layouts)
        layout.Clear();
    CWnd::OnDestroy();
}

// ---- the list interface ----

int ConvertDataWnd::GetTileDivisor() const { return *m_mode == 1 ? 1 : 2; }

bool ConvertDataWnd::CanSwapRows(const int& a, const int& b) const { return m_data->table.CanSwapRows(a, b); }

bool ConvertDataWnd::HasDestinationColor(const int&) const { return *m_mode == 1; }

int ConvertDataWnd::GetRowCount() const { return m_data->table.count(); }

bool ConvertDataWnd::HasCheckBox(const int& row) const
{
    const ConvertRow& r = m_data->table.at(row);
    return *m_mode == 1 ? r.hasPair : r.hasFrom;
}

bool ConvertDataWnd::IsChecked(const int& row) const
{
    const ConvertRow& r = m_data->table.at(row);
    return *m_mode == 1 ? r.pairChecked : r.fromChecked;
}

bool ConvertDataWnd::HasSourceColor(const SIMD::Bgr24u& colour) const
{
    return m_data->table.ContainsFrom(colour.value);
}

int ConvertDataWnd::FindSourceColor(const SIMD::Bgr24u& colour) const
{
    return m_data->table.IndexOfFrom(colour.value);
}

SIMD::Bgr24u ConvertDataWnd::GetSourceColor(const int& row) const { return toBgr(m_data->table.at(row).fromColor); }

SIMD::Bgr24u ConvertDataWnd::GetDestinationColor(const int& row) const { return toBgr(m_data->table.at(row).toColor); }

void ConvertDataWnd::SetChecked(const int& row, const bool& state) { m_data->SetRowCheck(row, state); }

bool ConvertDataWnd::SetSourceColor(const int& row, const SIMD::Bgr24u& colour)
{
    if (!m_data->table.SetFromColor(row, colour.value))
        return false;
    m_data->UpdateModified();
    return true;
}

bool ConvertDataWnd::SetDestinationColor(const int& row, const SIMD::Bgr24u& colour)
{
    if (!m_data->table.SetToColorAt(row, colour.value))
        return false;
    m_data->UpdateModified();
    return true;
}

bool ConvertDataWnd::SwapRows(const int& a, const int& b)
{
    if (!m_data->table.SwapRows(a, b))
        return false;
    m_data->UpdateModified();
    return true;
}

int ConvertDataWnd::AddRowWithColor(const SIMD::Bgr24u& colour, const bool& checked)
{
    const int row = m_data->table.AddColor(colour.value, checked);
    if (row >= 0)
        m_data->UpdateModified();
    return row;
}

void ConvertDataWnd::AppendRows(const int& count)
{
    for (int i = 0; i < count; ++i)
        m_data->table.AddEmptyRow();
    m_data->UpdateModified();
}

void ConvertDataWnd::InsertRow(const int& row)
{
    m_data->table.InsertEmptyRow(row);
    m_data->UpdateModified();
}

void ConvertDataWnd::DeleteRow(const int& row)
{
    if (m_data->table.DeleteRow(row))
        m_data->UpdateModified();
}

std::set<int> ConvertDataWnd::selectedRows() const
{
    std::set<int> selection;
    if (m_tableList.widget())
        for (const auto& [data, state] : m_tableList.GetItemsByState(LVIS_SELECTED))
            selection.insert(data);
    return selection;
}

void ConvertDataWnd::NotifyEdit(const bool& after) { m_data->RecordHistory(selectedRows(), after); }

// ---- lists and state ----

void ConvertDataWnd::Reload(const std::set<int>& selection)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        FillBorderCombo();
        ShowCutFolder();
        ColorListSelection rows;
        for (int row : selection)
            rows[row] = LVIS_SELECTED;
        m_tableList.Reload(rows);
        FillCelNameList(true);
        FillCelNumberList(true);
        UpdateControls();
    });
}

void ConvertDataWnd::fillCelList(ListCtrl& list, bool numbers, const bool& keep)
{
    if (!list.widget())
        return;
    ++(numbers ? celNumberFills : celNameFills);
    if (m_data->cut && m_data->cut->isValid()) {
        if (!list.IsWindowEnabled()) {
            list.EnableWindow(true);
            list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
        }
        ConvertDataCtrl& ctrl = *m_ctrl;
        if (numbers) {
            if (m_data->files.empty())
                m_data->RefreshFiles();
            ctrl.FillFileList(list, keep);
        } else {
            if (m_data->cels.empty())
                m_data->ResetTargets();
            ctrl.FillCelList(list, keep);
        }
        return;
    }
    list.DeleteAllItems();
    if (list.IsWindowEnabled()) {
        list.EnableWindow(false);
        list.SetExtendedStyle(list.GetExtendedStyle() & ~UINT(LVS_EX_CHECKBOXES));
    }
    const QSize client = list.widget()->size();
    list.UpdateTileInfo(QSize(std::max(0, client.width() - 12), std::max(0, client.height() - 12)), false);
    list.InsertItem(0, m_msgOpenCutFirst);
}

void ConvertDataWnd::FillCelNameList(const bool& keep)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { fillCelList(m_celNameList, false, keep); });
}

void ConvertDataWnd::FillCelNumberList(const bool& keep)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { fillCelList(m_celNumberList, true, keep); });
}

void ConvertDataWnd::FillBorderCombo()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (*m_mode == 2 && m_borderCombo.widget() && m_borderCombo.GetCount() == 0) {
            const auto& width = Property::convertPanelSection(2).borderWidth;
            for (std::uint32_t w = width.minimum(); w <= width.maximum(); ++w)
                m_borderCombo.AddString(QString::number(w) + QStringLiteral(" px."));
        }
        SelectComboItems();
    });
}

void ConvertDataWnd::SelectComboItems()
{
    if (m_targetCombo.widget())
        m_targetCombo.SetCurSel(m_data->targetMode);
    if (*m_mode == 2 && m_borderCombo.widget())
        m_borderCombo.SetCurSel(int(m_data->borderWidth) - int(Property::convertPanelSection(2).borderWidth.minimum()));
}

void ConvertDataWnd::ShowCutFolder()
{
    if (!m_cutFolder.widget())
        return;
    QString text;
    if (m_data->targetMode >= 2)
        text = m_data->cut && m_data->cut->isValid() ? m_data->cut->dir().toQString() : QString(m_msgNoCut);
    m_cutFolder.SetWindowText(text);
}

QString ConvertDataWnd::GetName() const { return m_data->path.empty() ? m_name : m_data->path.leaf().str(); }

void ConvertDataWnd::UpdateTitle()
{
    if (m_colorInfo && m_colorInfo->widget())
        m_colorInfo->SetLabel(GetName());
}

int ConvertDataWnd::GetPopupMenuId(QPoint screenPoint) const
{
    if (screenRectOf(&m_tableList).contains(screenPoint))
        return 341;
    if (screenRectOf(&m_celNameList).contains(screenPoint))
        return 342;
    if (screenRectOf(&m_celNumberList).contains(screenPoint))
        return 343;
    return 340;
}

unsigned ConvertDataWnd::HitTestChild(QPoint screenPoint) const
{
    const CWnd* children[] = {&m_labelTable,
                              &m_labelTarget,
                              &m_labelCut,
                              &m_cutFolder,
                              &m_labelCelNames,
                              &m_labelCelNumbers,
                              &m_labelBorder,
                              &m_targetCombo,
                              &m_borderCombo,
                              &m_tableList,
                              &m_celNameList,
                              &m_celNumberList,
                              &m_toolBar,
                              m_colorInfo.get(),
                              m_outputCheck.get(),
                              m_saveCloseCheck.get(),
                              m_previewCheck.get(),
                              m_findPrevButton.get(),
                              m_findNextButton.get(),
                              m_applyButton.get(),
                              m_applyAllButton.get()};
    for (const CWnd* child : children)
        if (child && child->widget() && child->widget()->isVisible() && screenRectOf(child).contains(screenPoint))
            return unsigned(child->GetDlgCtrlID()) | 0x10000u;
    return 0;
}

bool ConvertDataWnd::GetViewState(fos::wpath_class& path, int& scroll) const
{
    path = m_data->path;
    scroll = 0;
    if (m_tableList.GetItemCount() > 0)
        if (QAbstractItemView* v = m_tableList.view())
            scroll = v->verticalScrollBar()->value();
    return true;
}

void ConvertDataWnd::RestoreView(const int& scroll)
{
    RecalcLayout();
    Reload({});
    if (QAbstractItemView* v = m_tableList.view())
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + scroll);
}

bool ConvertDataWnd::LoadToolBar(const IconDLL& icons)
{
    for (auto& layout : m_layouts)
        layout.Clear();
    m_layoutTarget = -1;
    m_layoutSplit1 = m_layoutSplit2 = 0.0f;
    m_clientRect = CRect();
    return m_toolBar.LoadButtons(icons);
}

void ConvertDataWnd::ClearToolBarImages()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { m_toolBar.ClearImages(); });
}

// ---- commands ----

namespace {
enum : UINT {
    cmdUndoTable = 33464,
    cmdRedoTable = 33465,
    cmdColorsFromView = 33466,
    cmdCheckTables = 33472,
    cmdUncheckTables = 33473,
    cmdCheckCelNames = 33474,
    cmdUncheckCelNames = 33475,
    cmdCheckCelNumbers = 33476,
    cmdUncheckCelNumbers = 33477,
};

void enable(CWnd* wnd, bool on)
{
    if (wnd && wnd->widget())
        wnd->EnableWindow(on);
}

void showCheck(CButton* box, bool enabled, bool checked)
{
    if (!box)
        return;
    box->EnableWindow(enabled);
    box->SetCheck(checked ? 1 : 0);
}
} // namespace

void ConvertDataWnd::UpdateControls()
{
    if (!widget())
        return;
    const int kind = *m_mode;
    const bool ready = m_data->cut && m_data->cut->isValid() &&
                       (kind == 1 ? m_data->table.AnyPairChecked() : m_data->table.AnyFromChecked());
    const bool output = m_data->OutputToOtherCelOption();
    const bool saveClose = m_data->SaveAndCloseOption();
    enable(m_findPrevButton.get(), ready);
    enable(m_findNextButton.get(), ready);
    enable(m_applyAllButton.get(), ready);
    enable(m_applyButton.get(), ready && (m_data->targetMode <= 1 || !output));
    showCheck(m_outputCheck.get(), !saveClose, !saveClose && output);
    showCheck(m_saveCloseCheck.get(), !output, !output && saveClose);
    if (m_previewCheck)
        m_previewCheck->SetCheck(GetTargetView() ? 1 : 0);
    Invalidate(true);
}

void ConvertDataWnd::OnSelChangeTarget()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int index = m_targetCombo.GetCurSel();
        if (index < 0 || index == m_data->targetMode)
            return;
        m_data->SetTargetMode(index);
        m_clientRect = CRect();
        RecalcLayout();
        Reload(selectedRows());
    });
}

void ConvertDataWnd::OnSelChangeBorderWidth()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (*m_mode != 2)
            return;
        const int index = m_borderCombo.GetCurSel();
        if (index < 0)
            return;
        const std::uint32_t width = Property::convertPanelSection(2).borderWidth.minimum() + std::uint32_t(index);
        if (m_data->SetBorderWidth(width)) {
            UpdateControls();
            UpdatePreview();
        }
    });
}

void ConvertDataWnd::OnOutputToOtherCel()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        m_data->SetOutputToOtherCel(!m_data->outputToOtherCel);
        UpdateControls();
    });
}

void ConvertDataWnd::OnSaveAndCloseViews()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        m_data->SetSaveAndCloseViews(!m_data->saveAndCloseViews);
        UpdateControls();
    });
}

void ConvertDataWnd::OnUndoTable()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!m_data->history.CanUndo())
            return;
        const std::set<int> selection = m_data->UndoTable();
        Reload(selection);
        UpdatePreview();
    });
}

void ConvertDataWnd::OnRedoTable()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!m_data->history.CanRedo())
            return;
        const std::set<int> selection = m_data->RedoTable();
        Reload(selection);
        UpdatePreview();
    });
}

void ConvertDataWnd::CheckSelectedTables(bool check)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (m_tableList.SetCheckOfSelection(check)) {
            UpdateControls();
            UpdatePreview();
        }
    });
}

void ConvertDataWnd::CheckSelectedCels(bool numbers, bool check)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (numbers) {
            if (m_ctrl->SetSelectedFilesCheck(m_celNumberList, check)) {
                FillCelNumberList(true);
                UpdateControls();
            }
        } else if (m_ctrl->SetSelectedCelsCheck(m_celNameList, check)) {
            FillCelNameList(true);
            FillCelNumberList(true);
            UpdateControls();
        }
    });
}

void ConvertDataWnd::OnCelItemChanged(bool numbers, const NMLISTVIEW& change)
{
    const UINT checkedBit = 0x2000;
    const bool was = (change.uOldState & checkedBit) != 0;
    const bool now = (change.uNewState & checkedBit) != 0;
    if (was == now || change.iItem < 0)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (numbers) {
            if (m_ctrl->SetFileCheck(m_celNumberList, change.iItem, now))
                UpdateControls();
        } else if (m_ctrl->SetCelCheck(m_celNameList, change.iItem, now)) {
            FillCelNumberList(true);
            UpdateControls();
        }
    });
}

void ConvertDataWnd::OnCutChanged()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int t = m_data->targetMode;
        if (t >= 2) {
            const fos::wpath_class folder = m_data->cut ? m_data->cut->dir() : fos::wpath_class();
            // A folder that differs only in letter case is another cut.
            if (*m_lastCutFolder == folder)
                m_data->RefreshCels();
            else
                m_data->ResetTargets();
            *m_lastCutFolder = folder;
            if (t >= 3)
                FillCelNameList(true);
            if (t == 4)
                FillCelNumberList(true);
            ShowCutFolder();
        }
        UpdateControls();
    });
}

void ConvertDataWnd::OnTimer(UINT_PTR id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (m_ctrl->OnFileTimer(m_celNumberList, unsigned(id))) {
            FillCelNumberList(true);
            UpdateControls();
        }
    });
}

bool ConvertDataWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = UINT(wParam & 0xFFFF);
    const UINT code = UINT(wParam >> 16);
    if (code == CBN_SELCHANGE && id == idTargetCombo) {
        OnSelChangeTarget();
        return true;
    }
    if (code == CBN_SELCHANGE && id == idBorderCombo) {
        OnSelChangeBorderWidth();
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case idOutputCheck: OnOutputToOtherCel(); return true;
        case idSaveCloseCheck: OnSaveAndCloseViews(); return true;
        case idPreviewCheck: OnPreview(); return true;
        case idFindPrev:
        case idFindNext: {
            const bool forward = id == idFindNext;
            FindColor(&forward);
            return true;
        }
        case idApply: OnApply(); return true;
        case idApplyAll: OnApplyAll(); return true;
        default: break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

bool ConvertDataWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && result) {
        if (header->idFrom == idTableList && header->code == NM_CLICK) {
            RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
                if (m_tableList.OnClick(header, result)) {
                    UpdateControls();
                    UpdatePreview();
                }
            });
            return true;
        }
        if (header->code == LVN_ITEMCHANGED && (header->idFrom == idCelNameList || header->idFrom == idCelNumberList)) {
            OnCelItemChanged(header->idFrom == idCelNumberList, *reinterpret_cast<const NMLISTVIEW*>(lParam));
            *result = 0;
            return true;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

bool ConvertDataWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (code == CN_COMMAND && !info) {
        switch (id) {
        case cmdUndoTable: OnUndoTable(); return true;
        case cmdRedoTable: OnRedoTable(); return true;
        case cmdColorsFromView: OnGetColorsFromView(); return true;
        case cmdCheckTables:
        case cmdUncheckTables: CheckSelectedTables(id == cmdCheckTables); return true;
        case cmdCheckCelNames:
        case cmdUncheckCelNames: CheckSelectedCels(false, id == cmdCheckCelNames); return true;
        case cmdCheckCelNumbers:
        case cmdUncheckCelNumbers: CheckSelectedCels(true, id == cmdCheckCelNumbers); return true;
        default:
            if (id != cmdColorsFromView && m_tableList.OnCommand(id)) {
                UpdateControls();
                UpdatePreview();
                return true;
            }
            break;
        }
    }
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        switch (id) {
        case cmdUndoTable:
            if (!info)
                cmdUI->Enable(m_data->history.CanUndo());
            return true;
        case cmdColorsFromView:
            if (!info)
                cmdUI->Enable(theApp.GetActivePaintView(true) != nullptr);
            return true;
        case cmdRedoTable:
            if (!info)
                cmdUI->Enable(m_data->history.CanRedo());
            return true;
        case cmdCheckTables:
        case cmdUncheckTables:
            if (!info)
                m_tableList.OnUpdateCheckSelection(cmdUI, id == cmdCheckTables);
            return true;
        case cmdCheckCelNames:
        case cmdUncheckCelNames:
            if (!info)
                m_ctrl->OnUpdateCheckSelectedCels(cmdUI, m_celNameList, id == cmdCheckCelNames);
            return true;
        case cmdCheckCelNumbers:
        case cmdUncheckCelNumbers:
            if (!info)
                m_ctrl->OnUpdateCheckSelectedFiles(cmdUI, m_celNumberList, id == cmdCheckCelNumbers);
            return true;
        default:
            if (id != cmdColorsFromView && id >= 33467 && id <= 33471) {
                if (!info)
                    m_tableList.OnUpdateCommand(id, cmdUI);
                return true;
            }
            break;
        }
    }
    return CWnd::OnCmdMsg(id, code, extra, info);
}

// ---- splitters and wheel ----

void ConvertDataWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (widget() && m_splitHeight > 0 && m_dragSplitter < 0) {
        m_dragSplitter = HitTestSplitter(point);
        if (m_dragSplitter >= 0) {
            SetCapture();
            widget()->setCursor(m_splitCursor);
            if (QWidget* combo = m_targetCombo.widget()) {
                combo->setUpdatesEnabled(false);
                dragLocked_ = true;
            }
            return;
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void ConvertDataWnd::dragTo(CPoint point)
{
    const CRect& r = m_splitterRects[std::size_t(m_dragSplitter)];
    const int middle = (r.top + r.bottom) / 2;
    const float d = float(middle - point.y);
    const float H = float(m_splitHeight);
    Property::ConvertPanelSection& section = *m_data->section;
    const float s0 = section.firstSplit.get(), s1 = section.secondSplit.get();
    if (m_dragSplitter == 0) {
        section.firstSplit.set(
            std::clamp((H * s0 - d) / H, section.firstSplit.minimum(), section.firstSplit.maximum()));
    } else {
        const float H1 = m_splitterRects[0].IsRectEmpty() ? H : H - (H * s0 + float(m_splitterHeight));
        // In a window too low for both areas the bar stays.
        if (H1 <= 0.0f)
            return;
        m_data->SetSecondSplit((H1 * s1 - d) / H1);
    }
    RecalcLayout();
    UpdateWindow();
}

void ConvertDataWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_splitHeight > 0 && m_dragSplitter >= 0) {
        dragTo(point);
        return;
    }
    if (HitTestSplitter(point) >= 0) {
        widget()->setCursor(m_splitCursor);
        return;
    }
    if (widget())
        widget()->unsetCursor();
    CWnd::OnMouseMove(flags, point);
}

void ConvertDataWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_dragSplitter < 0) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    if (m_splitHeight > 0)
        dragTo(point);
    if (dragLocked_ && m_targetCombo.widget())
        m_targetCombo.widget()->setUpdatesEnabled(true);
    dragLocked_ = false;
    m_dragSplitter = -1;
    ReleaseCapture();
}

bool ConvertDataWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (delta == 0 || (flags & 0x13) != 0)
        return false;
    for (ListCtrl* list : {static_cast<ListCtrl*>(&m_tableList), &m_celNameList, &m_celNumberList}) {
        if (!list->widget() || !screenRectOf(list).contains(QPoint(point.x, point.y)))
            continue;
        QAbstractItemView* v = list->view();
        if (!v)
            return false;
        // As the list would scroll for the wheel itself: three lines a notch.
        QScrollBar* bar = v->verticalScrollBar();
        bar->setValue(bar->value() - delta / 120 * 3 * std::max(1, bar->singleStep()));
        return true;
    }
    return false;
}

// ---- layout ----

int ConvertDataWnd::HitTestSplitter(CPoint point) const
{
    for (int i = 0; i < 2; ++i)
        if (!m_splitterRects[std::size_t(i)].IsRectEmpty() &&
            m_splitterRects[std::size_t(i)].PtInRect(point.x, point.y))
            return i;
    return -1;
}

int ConvertDataWnd::buildOptions(int width, float columnWidth, float& columns)
{
    RowLayout& layout = m_layouts[1];
    layout.Clear();
    const int t = m_data->targetMode;
    const bool show = t >= 2 && *m_mode != 0;
    setShown(m_outputCheck.get(), show);
    setShown(m_saveCloseCheck.get(), show);
    if (!show)
        return 0;
    if (m_saveCloseCheckWidth + m_outputCheckWidth + 2 < width) {
        layout.AddRow(single(m_saveCloseCheck.get(), LayoutRow::Left, m_saveCloseCheckWidth, 4, m_checkHeight));
        layout.AddRow(single(m_outputCheck.get(), LayoutRow::Left, m_outputCheckWidth, 2, m_checkHeight));
        columns = float(m_saveCloseCheckWidth + m_outputCheckWidth) / columnWidth;
        return m_checkHeight;
    }
    layout.AddRow(single(m_outputCheck.get(), LayoutRow::Top, m_checkHeight));
    layout.AddRow(single(m_saveCloseCheck.get(), LayoutRow::Top, m_checkHeight));
    columns = float(std::max(m_saveCloseCheckWidth, m_outputCheckWidth)) / columnWidth;
    return 2 * m_checkHeight;
}

void ConvertDataWnd::buildButtons(int W, float columnWidth, float& columns)
{
    RowLayout& layout = m_layouts[4];
    layout.Clear();
    const int kind = *m_mode;
    const int t = m_data->targetMode;
    CWnd* prev = m_findPrevButton.get();
    CWnd* next = m_findNextButton.get();
    CWnd* apply = m_applyButton.get();
    CWnd* all = m_applyAllButton.get();
    CWnd* preview = m_previewCheck.get();
    CWnd* label = &m_labelBorder;
    CWnd* combo = &m_borderCombo;
    CWnd* fill0 = m_fillers[0].get();
    CWnd* fill1 = m_fillers[1].get();
    const int bw = m_buttonWidth, bh = m_buttonHeight;
    const int S = 2 * bw + 2 < W ? bw : (W - 2) / 2;
    // Two windows of one width at the right of a row: a blank filler takes
    // the rest.
    auto pairRight = [&](CWnd* filler, CWnd* a, CWnd* b, int height, int w, std::uint32_t edge) {
        layout.AddRow(several({filler, a, b}, firstStretches, height, {w, w}, edge));
    };
    int height = bh;
    if (t == 0) {
        if (kind == 0) {
            layout.AddRow(single(apply, LayoutRow::Right, bw, 0));
            columns = 1;
        } else if (kind == 1) {
            layout.AddRow(single(apply, LayoutRow::Right, bw, 2, bh));
            layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
        } else {
            const int E = m_previewCheckWidth + m_borderLabelWidth + m_borderComboWidth + bw + 6;
            const int tall = std::max(bh, m_comboHeight) + 2;
            if (E < W) {
                layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
                layout.AddRow(single(label, LayoutRow::Left, m_borderLabelWidth, 2, m_labelHeight));
                layout.AddRow(single(combo, LayoutRow::Left, m_borderComboWidth, 2, m_comboHeight));
                layout.AddRow(single(apply, LayoutRow::Right, bw, 2, bh));
                height = tall;
            } else {
                layout.AddRow(single(preview, LayoutRow::Top, m_checkHeight));
                layout.AddRow(single(label, LayoutRow::Left, m_borderLabelWidth, 2, m_labelHeight));
                layout.AddRow(single(combo, LayoutRow::Left, m_borderComboWidth, 2, m_comboHeight));
                layout.AddRow(single(apply, LayoutRow::Right,
                                     std::min(bw, W - m_borderLabelWidth - m_borderComboWidth - 6), 2, bh));
                height = m_checkHeight + tall;
            }
        }
    } else if (kind == 0) {
        pairRight(fill0, prev, next, bh, S, LayoutRow::Top);
        columns = 2;
    } else if (kind == 1) {
        const int E = m_previewCheckWidth + 4 * bw + 8;
        const int R = m_previewCheckWidth + 2 * bw + 4;
        if (E < W) {
            for (CWnd* b : {all, apply, next, prev})
                layout.AddRow(single(b, LayoutRow::Right, bw, 2, bh));
            layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
            columns = float(E) / columnWidth;
        } else if (R < W) {
            layout.AddRow(several({preview, prev, next}, firstStretches, bh, {bw, bw}));
            pairRight(fill0, apply, all, bh, bw, LayoutRow::Top);
            height = 2 * bh;
            columns = float(R) / columnWidth;
        } else {
            pairRight(fill0, prev, next, bh, S, LayoutRow::Bottom);
            pairRight(fill1, apply, all, bh, S, LayoutRow::Bottom);
            layout.AddRow(single(preview, LayoutRow::Top, m_checkHeight));
            height = m_checkHeight + 2 * bh;
            columns = 2;
        }
    } else {
        const int Q = m_previewCheckWidth + m_borderLabelWidth + m_borderComboWidth + 4 * bw + 12;
        const int U = m_borderLabelWidth + m_borderComboWidth + 2 * bw + 6;
        const int Y = m_previewCheckWidth + m_borderComboWidth + m_borderLabelWidth + 8;
        if (Q < W) {
            layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
            layout.AddRow(single(label, LayoutRow::Left, m_borderLabelWidth, 2, m_labelHeight));
            layout.AddRow(single(combo, LayoutRow::Left, m_borderComboWidth, 2, m_comboHeight));
            for (CWnd* b : {all, apply, next, prev})
                layout.AddRow(single(b, LayoutRow::Right, bw, 2, bh));
            height = std::max(bh, m_comboHeight);
            columns = float(Q) / columnWidth;
        } else if (U < W) {
            layout.AddRow(several({preview, prev, next}, firstStretches, bh, {bw, bw}));
            layout.AddRow(several({label, combo, apply, all}, firstStretches, bh, {m_borderComboWidth, bw, bw}));
            height = bh + std::max(bh, m_comboHeight);
            columns = float(U) / columnWidth;
        } else {
            pairRight(fill0, apply, all, bh, S, LayoutRow::Bottom);
            pairRight(fill1, prev, next, bh, S, LayoutRow::Bottom);
            if (Y < W) {
                layout.AddRow(several({preview, label, combo}, firstStretches, m_comboHeight,
                                      {m_borderLabelWidth, m_borderComboWidth}));
                height = m_comboHeight + 2 * bh;
                columns = float(Y) / columnWidth;
            } else {
                pairRight(m_fillers[2].get(), label, combo, m_comboHeight, m_borderLabelWidth, LayoutRow::Bottom);
                layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
                height = m_checkHeight + m_comboHeight + 2 * bh;
                columns = 2;
            }
        }
    }
    m_buttonsHeight = height;
    const bool search = t != 0;
    setShown(apply, t == 0 || kind != 0);
    setShown(prev, search);
    setShown(next, search);
    setShown(all, search && kind != 0);
    setShown(preview, kind != 0);
    setShown(label, kind == 2);
    setShown(combo, kind == 2);
}

void ConvertDataWnd::buildTableArea(int A, int areaHeight)
{
    RowLayout& layout = m_layouts[0];
    layout.Clear();
    const CSize tb = [&] {
        if (QToolBar* t = m_toolBar.toolBar()) {
            const QSize s = t->sizeHint();
            return CSize(s.width(), s.height());
        }
        return CSize(0, 0);
    }();
    const int tbW = tb.cx, tbH = tb.cy;
    const int Hc = std::max(m_comboHeight, tbH);
    CWnd* info = m_colorInfo.get();
    CWnd* targetLabel = &m_labelTarget;
    CWnd* combo = &m_targetCombo;
    CWnd* tableLabel = &m_labelTable;
    CWnd* bar = &m_toolBar;
    auto labelAndBar = [&](int reserved) {
        if (reserved + m_tableLabelWidth + tbW + 2 < A) {
            layout.AddRow(several({tableLabel, bar}, fieldThenFixed, tbH, {tbW}));
        } else {
            layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
            layout.AddRow(single(bar, LayoutRow::Top, tbH));
        }
    };
    if (areaHeight < m_tallAreaHeight) {
        layout.AddRow(single(info, LayoutRow::Left, m_colorInfoWidth));
        const int B = m_colorInfoWidth + m_targetLabelWidth + m_targetComboWidth;
        if (B + m_tableLabelWidth + tbW + 6 < A) {
            layout.AddRow(several({targetLabel, combo, tableLabel, bar}, leftAligned, Hc,
                                  {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth}));
        } else if (B + tbW + 6 < A) {
            layout.AddRow(
                several({targetLabel, combo, bar}, leftAligned, Hc, {m_targetLabelWidth, m_targetComboWidth}));
            layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
        } else {
            if (B + 4 < A) {
                layout.AddRow(several({targetLabel, combo}, labelThenField, m_comboHeight, {m_targetLabelWidth}));
            } else {
                layout.AddRow(single(targetLabel, LayoutRow::Top, m_labelHeight));
                layout.AddRow(single(combo, LayoutRow::Top, m_comboHeight));
            }
            labelAndBar(m_colorInfoWidth);
        }
    } else {
        const int Hh = std::max(m_colorInfoHeight, Hc);
        const int B = m_colorInfoMinWidth + m_targetLabelWidth + m_targetComboWidth;
        if (B + m_tableLabelWidth + tbW + 8 < A) {
            layout.AddRow(several({info, targetLabel, combo, tableLabel, bar}, firstStretches, Hh,
                                  {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth, tbW}));
        } else if (B + tbW + 6 < A) {
            layout.AddRow(several({info, targetLabel, combo, bar}, firstStretches, Hh,
                                  {m_targetLabelWidth, m_targetComboWidth, tbW}));
            layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
        } else if (B + 4 < A) {
            layout.AddRow(
                several({info, targetLabel, combo}, firstStretches, Hh, {m_targetLabelWidth, m_targetComboWidth}));
            layout.AddRow(several({tableLabel, bar}, fieldThenFixed, tbH, {tbW}));
        } else {
            layout.AddRow(single(info, LayoutRow::Top, m_colorInfoHeight));
            const int C = m_targetLabelWidth + m_targetComboWidth;
            if (C + m_tableLabelWidth + tbW + 6 < A) {
                layout.AddRow(several({targetLabel, combo, tableLabel, bar}, leftAligned, Hc,
                                      {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth}));
            } else if (C + tbW + 4 < A) {
                layout.AddRow(
                    several({targetLabel, combo, bar}, leftAligned, Hc, {m_targetLabelWidth, m_targetComboWidth}));
                layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
            } else {
                if (C + 2 < A) {
                    layout.AddRow(several({targetLabel, combo}, labelThenField, m_comboHeight, {m_targetLabelWidth}));
                } else {
                    layout.AddRow(single(targetLabel, LayoutRow::Top, m_labelHeight));
                    layout.AddRow(single(combo, LayoutRow::Top, m_comboHeight));
                }
                labelAndBar(0);
            }
        }
    }
    layout.AddRow(single(&m_tableList, LayoutRow::Fill, 0, 0));
}

void ConvertDataWnd::RecalcLayout()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!widget())
            return;
        const CRect client = RowLayout::clientRectOf(*this);
        if (client.IsRectEmpty())
            return;
        Property::ConvertPanelSection& section = *m_data->section;
        const float split1 = section.firstSplit.get(), split2 = section.secondSplit.get();
        const int t = m_data->targetMode;
        const bool widthChanged = client.Width() != m_clientRect.right;
        const bool heightChanged = client.Height() != m_clientRect.bottom;
        const bool targetChanged = t != m_layoutTarget;
        const bool splitChanged = split1 != m_layoutSplit1 || split2 != m_layoutSplit2;
        if (!widthChanged && !heightChanged && !targetChanged && !splitChanged)
            return;
        ++layoutPasses;
        m_clientRect = CRect(0, 0, client.Width(), client.Height());
        m_layoutTarget = t;
        m_layoutSplit1 = split1;
        m_layoutSplit2 = split2;
        m_splitterRects = {};
        m_splitHeight = client.Height();

        const int W = client.Width();
        const int kind = *m_mode;
        const float columnWidth = float(m_buttonWidth + m_buttonGap);
        const float fits = float(W) / columnWidth;
        float optionColumns = kind == 0 ? 3.0f : 6.0f;
        float buttonColumns = kind == 0 ? 3.0f : 5.0f;

        if (targetChanged || (widthChanged && t >= 2))
            m_optionsHeight = buildOptions(W, columnWidth, optionColumns);
        if (targetChanged) {
            RowLayout& names = m_layouts[2];
            names.Clear();
            const bool showNames = t >= 3;
            for (CWnd* w : {static_cast<CWnd*>(&m_labelCut), static_cast<CWnd*>(&m_cutFolder),
                            static_cast<CWnd*>(&m_labelCelNames), static_cast<CWnd*>(&m_celNameList)})
                setShown(w, showNames);
            if (showNames) {
                names.AddRow(several({&m_labelCut, &m_cutFolder}, labelThenField, m_labelHeight, {m_cutLabelWidth}));
                names.AddRow(single(&m_labelCelNames, LayoutRow::Top, m_labelHeight));
                names.AddRow(single(&m_celNameList, LayoutRow::Fill, 0, 0));
            }
            RowLayout& numbers = m_layouts[3];
            numbers.Clear();
            setShown(&m_labelCelNumbers, t == 4);
            setShown(&m_celNumberList, t == 4);
            if (t == 4) {
                numbers.AddRow(single(&m_labelCelNumbers, LayoutRow::Top, m_labelHeight));
                numbers.AddRow(single(&m_celNumberList, LayoutRow::Fill, 0, 0));
            }
        }
        if (targetChanged || widthChanged)
            buildButtons(W, columnWidth, buttonColumns);

        CRect table = m_clientRect, options, buttons = m_clientRect, names, numbers;
        if (t <= 1) {
            buttons.top = buttons.bottom - m_buttonsHeight;
            table.bottom = buttons.top;
        } else if (optionColumns + buttonColumns < fits) {
            buttons.top = buttons.bottom - m_buttonsHeight;
            buttons.left = buttons.right - int(float(m_buttonWidth + m_buttonGap) * buttonColumns);
            options = CRect(0, buttons.top, buttons.left, buttons.bottom);
            table.bottom = buttons.top;
        } else {
            buttons.top = buttons.bottom - m_buttonsHeight;
            options = CRect(0, buttons.top - m_optionsHeight, W, buttons.top);
            table.bottom = options.top;
        }
        auto splitAt = [&](CRect& upper, float share, CRect& bar, CRect& lower) {
            const int bottom = upper.bottom;
            upper.bottom = upper.top + int(float(upper.Height()) * share);
            bar = CRect(upper.left, upper.bottom, upper.right, upper.bottom + m_splitterHeight);
            lower = CRect(upper.left, bar.bottom, upper.right, bottom);
        };
        const bool column = m_minTableWidth + m_celColumnWidth < W;
        // The bars share out the height that they divide, so a drag moves a
        // bar as far as the pointer.
        if (t >= 3)
            m_splitHeight = table.Height();
        if (t == 3) {
            if (column) {
                names = CRect(table.right - m_celColumnWidth, table.top, table.right, table.bottom);
                table.right = names.left;
            } else {
                splitAt(table, split1, m_splitterRects[0], names);
            }
        } else if (t == 4) {
            if (column) {
                CRect cel(W - (W - m_minTableWidth - m_celColumnWidth) / 2 - m_celColumnWidth, table.top, table.right,
                          table.bottom);
                table.right = cel.left;
                names = cel;
                splitAt(names, split2, m_splitterRects[1], numbers);
            } else {
                splitAt(table, split1, m_splitterRects[0], names);
                splitAt(names, split2, m_splitterRects[1], numbers);
            }
        }

        if (targetChanged || widthChanged || heightChanged)
            buildTableArea(table.Width(), table.Height());

        bool placeable = table.bottom > 0 && buttons.bottom > 0 && table.Height() > 0;
        if (t >= 2)
            placeable = placeable && options.bottom > 0;
        if (t >= 3)
            placeable = placeable && names.bottom > 0 && names.Height() > 0;
        if (t == 4)
            placeable = placeable && numbers.bottom > 0 && numbers.Height() > 0;
        if (!placeable)
            return;
        const CRect areas[] = {table, options, names, numbers, buttons};
        for (std::size_t i = 0; i < m_layouts.size(); ++i)
            if (m_layouts[i].rowCount() > 0)
                m_layouts[i].SetRect(areas[i]);
        m_tableList.FitTileSize();
        if (t >= 3 && m_celNameList.widget() && m_celNameList.widget()->width() != m_celNameListWidth) {
            m_celNameListWidth = m_celNameList.widget()->width();
            FillCelNameList(true);
        }
        if (t == 4 && m_celNumberList.widget() && m_celNumberList.widget()->width() != m_celNumberListWidth) {
            m_celNumberListWidth = m_celNumberList.widget()->width();
            FillCelNumberList(true);
        }
        Invalidate(true);
        if (m_colorInfo && m_colorInfo->widget())
            m_colorInfo->widget()->update();
    });
}

} // namespace Kestrova
