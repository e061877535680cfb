// The colour conversion table window: its making and children.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "dialog/convert/convert_data_ctrl.h"
#include "document_view/paintview.h"
#include "frame_window/icon_dll.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/frame_settings.h"
#include "common/strings/string_table.h"
#include "pane/dockable/wnd/splitter_grips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

#include "resource_ids.h"
#include <algorithm>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\convert\\convertdatawnd";

// Rounds to the nearest pixel for values that aren't negative: 238 at a scale of 1.25 is 297.5 and
// gives 298.
int scaled(float scale, float value) { return int(scale * value + 0.5f); }

// Paints the window's background before its children (the gaps between
// them and the splitter bars).
class BackgroundPainter : public QObject {
public:
    // The parent owns the filter, while the window is held by reference only and must exist for as
    // long as paint events can arrive.
    BackgroundPainter(ConvertDataWnd& wnd, QObject* parent) : QObject(parent), wnd_(wnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The painter lives only inside this block. It has to end before the widget's own paint
        // handler opens another one on the same widget.
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { wnd_.OnEraseBkgnd(painter); });
        }
        // The event isn't consumed, so the widget still does its own painting afterwards.
        return false;
    }

private:
    ConvertDataWnd& wnd_;
};

// An unknown kind gives an empty name, and the messages built from it then simply lack their first
// part.
QString modeNameOf(int kind)
{
    switch (kind) {
    case 0: return LoadStringToWstr(IDS_CONVERT_TAB_FIND);
    case 1: return LoadStringToWstr(IDS_CONVERT_TAB_REPLACE);
    case 2: return LoadStringToWstr(IDS_CONVERT_TAB_EXTRACT);
    default: return {};
    }
}
} // namespace

// m_mode points into data, so data must outlive the window. The mode name is read once here, and a
// later change of kind wouldn't reach it or the messages made from it.
ConvertDataWnd::ConvertDataWnd(ConvertData* data, QString name)
    : m_data(data), m_name(std::move(name)), m_mode(&data->kind), m_modeName(modeNameOf(data->kind)),
      m_lastCutFolder(std::make_unique<fos::wpath_class>()), m_ctrl(std::make_unique<ConvertDataCtrl>(data, this)),
      m_tableList(this), m_layouts{RowLayout(this), RowLayout(this), RowLayout(this), RowLayout(this), RowLayout(this)}
{
    // The string ids of the five targets must stay consecutive and in this order, because they are
    // counted up from the first.
    for (int i = 0; i < 5; ++i)
        m_targetNames[std::size_t(i)] = LoadStringToWstr(IDS_CONVERT_ACTIVE_PAINT_VIEW + unsigned(i));
    m_msgProcessing = m_modeName + LoadStringToWstr(IDS_CONVERT_WORKING);
    m_msgCancelled = m_modeName + LoadStringToWstr(IDS_CONVERT_STOPPED);
    m_msgCompleted = m_modeName + LoadStringToWstr(IDS_CONVERT_FINISHED);
    m_msgNoCut = LoadStringToWstr(IDS_NO_CUT_OPEN);
    m_msgOpenCutFirst = LoadStringToWstr(IDS_OPEN_A_CUT_FIRST);
    m_msgNoCheckedRows = m_modeName + LoadStringToWstr(IDS_CONVERT_NOTHING_CHECKED);
    m_msgActivateView = m_modeName + LoadStringToWstr(IDS_CONVERT_ACTIVATE_PAINT_VIEW);
    m_msgNoOpenView = m_modeName + LoadStringToWstr(IDS_CONVERT_NO_OPEN_PAINT_VIEW);
    m_msgNoColor = m_modeName + LoadStringToWstr(IDS_CONVERT_NO_COLORS);
    m_msgNoCheckedCel = m_modeName + LoadStringToWstr(IDS_CONVERT_NO_CHECKED_CEL);
    m_msgFileOpenFailed = LoadStringToWstr(IDS_CONVERT_FILE_NOT_OPENED);
    m_msgViewReadOnly = m_modeName + LoadStringToWstr(IDS_CONVERT_NO_ACTIVE_PAINT_VIEW);
    m_msgSdiMode = m_modeName + LoadStringToWstr(IDS_CONVERT_NOT_IN_SDI_MODE);

    // The sizes below are given for a 9 point panel font and grow with it: 180 stays 180 at 9
    // points and becomes 240 at 12. Multiplying before dividing keeps the fraction, so 73 at 10
    // points gives 81, where 10 / 9 taken first would leave 73.
    const int pt = OS::Font::g_panelPoint;
    const float sx = OS::dpiMulX(), sy = OS::dpiMulY();
    m_minTableWidth = scaled(sx, 238);
    m_buttonGap = scaled(sx, 4);
    m_celColumnWidth = pt * 180 / 9;
    m_tallAreaHeight = scaled(sy, float(pt * 200 / 9));
    m_colorInfoWidth = scaled(sy, float(pt * 36 / 9));
    // As high as the swatch's caption and value lines, so neither is cut
    // where the colour stands on a row of the header.
    m_colorInfoHeight = std::max(scaled(sy, float(pt * 24 / 9)), D2DSpoitColorWnd::TextsHeight());
    m_colorInfoMinWidth = scaled(sy, float(pt * 140 / 9));
    // From here on, many of the values are only lower bounds. OnCreate raises them where the
    // translated texts or the style need more room.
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

// Defined here because the header only declares the classes held by unique_ptr, and deleting them
// needs their full definitions.
ConvertDataWnd::~ConvertDataWnd() = default;

bool ConvertDataWnd::Create(CWnd* parent)
{
    // The result leaves the lambda through this variable. It stays false when the work inside is
    // broken off before CreateEx has answered.
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Without a parent widget the new one becomes a window of its own, as Qt treats any widget
        // that has no parent.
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

// Makes the children and, on the way, measures their texts to raise the layout metrics. Each step
// that fails returns from the lambda early and leaves the result at -1, which is the failure value
// of OnCreate.
int ConvertDataWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The line is handed in by the caller, because __LINE__ written inside this helper would
        // name the same line for every failure.
        auto failed = [](bool ok, int line) { return !IsTrueFunc(ok, sourceName, line); };
        QWidget* host = widget();
        const QFont& font = OS::Font::g_panel;
        host->setFont(font);
        // All widths below are measured with this font, so each child must be given the same one
        // or its text may not fit.
        const QFontMetrics measure(font);
        m_splitCursor = QCursor(Qt::SplitVCursor);

        if (failed(m_toolBar.Create(this), __LINE__))
            return;
        if (QToolBar* t = m_toolBar.toolBar())
            t->setContentsMargins(0, 0, 0, 0);
        {
            // The icon library is needed only while the buttons are loaded, so the object is
            // confined to this block.
            const IconDLL icons(Property::frameSettings().panelIconSize.get());
            if (failed(icons.IsLoaded(), __LINE__) || failed(m_toolBar.LoadButtons(icons), __LINE__))
                return;
        }
        if (QWidget* t = m_toolBar.widget()) {
            // setParent hides a widget in Qt, which is why a call to show follows it here and for
            // the children below.
            t->setParent(host);
            t->show();
        }

        // Labels: measured for the metrics, then made.
        const struct {
            BaseStatic& label;
            UINT id;
            QString text;
            int* width;
        } labels[] = {{m_labelTarget, 3187, LoadStringToWstr(IDS_CONVERT_LABEL_TARGET), &m_targetLabelWidth},
                      {m_labelTable, 3188, m_modeName + LoadStringToWstr(IDS_CONVERT_LABEL_TABLE), &m_tableLabelWidth},
                      {m_labelCut, 3189, LoadStringToWstr(IDS_CONVERT_LABEL_CUT), &m_cutLabelWidth},
                      {m_labelBorder, 3193, LoadStringToWstr(IDS_CONVERT_LABEL_BORDER_WIDTH), &m_borderLabelWidth},
                      {m_labelCelNames, 3191, LoadStringToWstr(IDS_CONVERT_LABEL_CEL_NAME), nullptr},
                      {m_labelCelNumbers, 3192, LoadStringToWstr(IDS_CONVERT_LABEL_CEL_NUMBER), nullptr},
                      {m_cutFolder, 3190, QString(), nullptr}};
        for (const auto& l : labels) {
            // The folder label is created empty, so there is no text to measure.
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

        // The mark counts for at most 20 pixels in this estimate. A style with a larger one is
        // covered by the size hint taken after the button is made.
        const int checkMark =
            std::min(20, QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, host));
        // The style puts its label spacing between the mark and the text.
        const int checkSpacing = QApplication::style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, host);
        // Check boxes each have a width of their own, while push buttons leave it null and share
        // one. Every entry of style Check needs a width pointer, because the loop writes through
        // it without a test.
        const struct {
            std::unique_ptr<CButton>& button;
            CButton::Style style;
            UINT id;
            QString text;
            int* width;
        } buttons[] = {
            {m_outputCheck, CButton::Style::Check, idOutputCheck,
             m_modeName + LoadStringToWstr(IDS_CONVERT_OUTPUT_TO_OTHER_CEL), &m_outputCheckWidth},
            {m_saveCloseCheck, CButton::Style::Check, idSaveCloseCheck,
             LoadStringToWstr(IDS_CONVERT_CLOSE_OPENED_VIEWS), &m_saveCloseCheckWidth},
            {m_previewCheck, CButton::Style::Check, idPreviewCheck, LoadStringToWstr(IDS_CONVERT_PREVIEW),
             &m_previewCheckWidth},
            {m_findPrevButton, CButton::Style::Push, idFindPrev, LoadStringToWstr(IDS_CONVERT_FIND_PREVIOUS), nullptr},
            {m_findNextButton, CButton::Style::Push, idFindNext, LoadStringToWstr(IDS_CONVERT_FIND_NEXT), nullptr},
            {m_applyButton, CButton::Style::Push, idApply, m_modeName, nullptr},
            {m_applyAllButton, CButton::Style::Push, idApplyAll, LoadStringToWstr(IDS_CONVERT_ALL) + m_modeName,
             nullptr}};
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
            // The font is set before the size hint is read, since the hint depends on it.
            b.button->widget()->setFont(font);
            b.button->widget()->setParent(host);
            b.button->widget()->show();
            // The style's own margins around the mark and the text.
            if (b.width)
                *b.width = std::max(*b.width, b.button->widget()->sizeHint().width());
        }
        // All push buttons get the width of the longest text plus a margin. At a scale of 1.25, a
        // text of 90 pixels makes them at least 100 wide.
        m_buttonWidth = std::max(m_buttonWidth, widestButton + int(8 * OS::dpiMulX()));
        m_buttonHeight = std::max(m_buttonHeight, tallestButton + int(8 * OS::dpiMulY()));

        for (auto [combo, id] : {std::pair{&m_targetCombo, idTargetCombo}, std::pair{&m_borderCombo, idBorderCombo}}) {
            if (failed(combo->Create(this, id, false), __LINE__))
                return;
            combo->widget()->setFont(font);
            combo->widget()->setParent(host);
            combo->widget()->show();
        }
        // Read only after the font is set. The height also serves as an allowance for the square
        // drop-down arrow in the widths below.
        const int comboHeight = m_targetCombo.widget()->sizeHint().height();
        m_comboHeight = std::max(m_comboHeight, comboHeight);
        for (const QString& name : m_targetNames) {
            m_targetCombo.AddString(name);
            // The widest target name decides: 180 pixels of text and a combo 24 high ask for 204,
            // slightly more than the 202 set for a 9 point font.
            m_targetComboWidth = std::max(m_targetComboWidth, measure.horizontalAdvance(name) + comboHeight);
        }
        // A one-digit sample stands for the entries, which aren't filled in here.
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
            // The new styles are added to those the list already has, so nothing set by Create is
            // lost.
            list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_CHECKBOXES);
            list->widget()->setFont(font);
            list->widget()->setParent(host);
            list->widget()->show();
        }
        // The nearest panel up the parent chain becomes the owner of all three lists. If there is
        // none, no owner is set.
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
        // The fillers let mouse events through to the window beneath and stay hidden until they
        // are needed.
        for (auto& filler : m_fillers) {
            filler = std::make_unique<BaseStatic>();
            if (failed(filler->Create(QString(), this, 0xFFFF, host), __LINE__))
                return;
            filler->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
            filler->widget()->hide();
        }
        // Installed after all children exist, because OnEraseBkgnd reaches for the toolbar and the
        // labels. The host is its parent and deletes it.
        host->installEventFilter(new BackgroundPainter(*this, host));
        UpdateTitle();
        // Reached only when every step has succeeded.
        result = 0;
    });
    return result;
}

// Runs ahead of the host's own paint handler. Besides filling the gaps, it passes the current face
// colour to the toolbar and the labels, so they follow a change of palette.
void ConvertDataWnd::OnEraseBkgnd(QPainter& painter)
{
    QWidget* host = widget();
    if (!host)
        return;
    // The clip must be cut before the fill, otherwise the background would be painted across the
    // areas of the rows.
    for (RowLayout& rows : m_layouts)
        rows.ExcludeFromClip(painter);
    const QPalette& palette = host->palette();
    const QColor face = palette.color(QPalette::Window);
    // Red is in the lowest byte, as in a Windows COLORREF: red 16, green 32 and blue 48 give
    // 0x302010.
    const std::uint32_t word =
        std::uint32_t(face.red()) | std::uint32_t(face.green()) << 8 | std::uint32_t(face.blue()) << 16;
    // The toolbar is updated only when the colour differs. Without this test, every paint would
    // request another one.
    if (m_toolBar.backColor != word) {
        m_toolBar.backColor = word;
        if (QToolBar* t = m_toolBar.toolBar())
            t->update();
    }
    for (BaseStatic* label : {&m_labelTarget, &m_labelTable, &m_labelCut, &m_labelBorder, &m_labelCelNames,
                              &m_labelCelNumbers, &m_cutFolder})
        label->SetBackColor(word);
    painter.fillRect(host->rect(), face);
    // Drawn after the fill, which would otherwise cover the grips.
    DrawSplitterGrips(painter, palette, m_splitterRects);
}

void ConvertDataWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A size message can arrive while there is no widget, and then there is nothing to lay out.
    if (widget())
        RecalcLayout();
}

void ConvertDataWnd::OnDestroy()
{
    // The view's image is restored when its preview outlives the window.
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The preview ends first, while the window is still whole. It has an error ladder of its
        // own, so that a failure in it doesn't keep the steps below from running.
        if (PaintView* view = GetTargetView())
            view->EndPreview();
    });
    // The rows refer to the child windows, so they are emptied before the base class takes the
    // window down.
    for (auto& layout : m_layouts)
        layout.Clear();
    CWnd::OnDestroy();
}

} // namespace Kestrova
