/*
 * Builds a status bar as a row of labels inside a QStatusBar, and a progress control on
 * QProgressBar. The pane records hold id, style and width, and applyPane turns style and width
 * into label properties, so a setter changes the record and then calls it. Create has to run
 * before SetIndicators, which makes the labels; a pane index out of range does nothing or gives an
 * empty answer. On idle, each pane with a command id is wrapped in an update request sent to the
 * frame, and the answers come back through the same setters.
 */
#include "afx/bar/status_bar.h"

#include "afx/frame/frame_wnd.h"
#include "afx/res/resources.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStringList>

#include <algorithm>

IMPLEMENT_DYNAMIC(CMFCStatusBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// A pane's update request: Enable and SetText act on the pane.
class PaneCmdUI : public CCmdUI {
public:
    PaneCmdUI(CMFCStatusBar& bar, int index) : bar_(bar), index_(index) {}
    void Enable(bool on) override
    {
        m_bEnableChanged = true;
        const unsigned style = bar_.GetPaneStyle(index_);
        // Only the one bit changes: a pane with 0x08000000 becomes 0x0C000000 when disabled and
        // goes back when enabled, so its stretch survives.
        const unsigned wanted = on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED;
        if (wanted != style)
            bar_.SetPaneStyle(index_, wanted);
    }
    void SetCheck(int check) override
    {
        const unsigned style = bar_.GetPaneStyle(index_);
        // A check has no mark of its own on a pane: it becomes SBPS_POPOUT, which applyPane draws
        // as a raised frame unless SBPS_NOBORDERS takes the frame away.
        const unsigned wanted = check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT;
        if (wanted != style)
            bar_.SetPaneStyle(index_, wanted);
    }
    void SetRadio(bool on) override { SetCheck(on ? 1 : 0); }
    void SetText(const QString& text) override
    {
        if (bar_.GetPaneText(index_) != text)
            bar_.SetPaneText(index_, text);
    }

private:
    CMFCStatusBar& bar_;
    int index_;
};

// Runs the bar's RecalcLayout after each layout of its panes, as the class
// library lays a status bar out again whenever its size changes. The row's
// layout has placed the panes when the filter sees the event.
class PaneLayoutWatch : public QObject {
public:
    // Keeps the handle and looks the bar object up at each event, acting only when the lookup
    // gives a CMFCStatusBar. The row owns the filter, so the two go together.
    PaneLayoutWatch(HWND bar, QObject* row) : QObject(row), bar_(bar) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            if (auto* bar = DynamicDowncast<CMFCStatusBar>(CWnd::FromHandle(bar_)))
                bar->RecalcLayout();
        return false;
    }

private:
    HWND bar_;
};

} // namespace

CMFCStatusBar::CMFCStatusBar() = default;
CMFCStatusBar::~CMFCStatusBar() = default;

bool CMFCStatusBar::Create(CFrameWnd* parent, unsigned, UINT id)
{
    frame_ = parent;
    auto* bar = new QStatusBar(parent ? parent->widget() : nullptr);
    bar->setSizeGripEnabled(false);
    // All panes share this one child, added with stretch 1 so that it fills the bar. SetIndicators
    // finds it again as the bar's direct child, and applyPane reaches the layout through it.
    auto* row = new QWidget(bar);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    bar->addWidget(row, 1);
    if (!CreateEx(bar, parent, id))
        return false;
    // Has to follow CreateEx, which attaches the widget whose handle the filter stores.
    row->installEventFilter(new PaneLayoutWatch(GetSafeHwnd(), row));
    if (parent)
        parent->mainWindow()->setStatusBar(bar);
    return true;
}

QStatusBar* CMFCStatusBar::statusBar() const { return static_cast<QStatusBar*>(widget()); }

bool CMFCStatusBar::SetIndicators(const UINT* ids, int count)
{
    QWidget* row = statusBar()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The labels go before the records, which hold the only pointers to them here. A deleted label
    // also leaves the row's layout, so a second call starts from an empty row.
    for (Pane& pane : panes_)
        delete pane.label;
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        pane.label = new QLabel(row);
        pane.label->setFrameShape(QFrame::StyledPanel);
        pane.label->setFrameShadow(QFrame::Sunken);
        pane.label->setTextFormat(Qt::PlainText);
        row->layout()->addWidget(pane.label);
        // Pane 0 is the message pane and stretches; the others fit the text
        // of their id's string (the class library's default width).
        if (i == 0) {
            pane.style = SBPS_STRETCH | SBPS_NOBORDERS;
        } else if (pane.id != ID_SEPARATOR) {
            // A separator pane, or one whose string is empty, keeps width 0 and stays hidden until
            // SetPaneWidth or SetPaneInfo gives it a width.
            pane.width = textWidth(AfxLoadString(pane.id));
        }
        panes_.push_back(pane);
        applyPane(panes_.back());
    }
    // Every pane as high as the tallest of the bar's own texts (its panes'
    // strings and the idle message) in a bordered pane: a text shown later
    // whose script falls back to a taller font, or a pane shown once it
    // has a text, leaves the bar's height and the room it leaves the docks
    // as they were at the start.
    QLabel sample;
    sample.setFont(row->font());
    sample.setFrameShape(QFrame::StyledPanel);
    sample.setFrameShadow(QFrame::Sunken);
    sample.setTextFormat(Qt::PlainText);
    // The empty label's height is the lower bound, kept when no text is taller.
    int height = sample.sizeHint().height();
    QStringList texts{AfxLoadString(AFX_IDS_IDLEMESSAGE)};
    for (const Pane& pane : panes_)
        if (pane.id != ID_SEPARATOR)
            texts.append(AfxLoadString(pane.id));
    for (const QString& text : texts) {
        sample.setText(text);
        height = std::max(height, sample.sizeHint().height());
    }
    for (Pane& pane : panes_)
        pane.label->setFixedHeight(height);
    return true;
}

// The first match wins when an id occurs twice. ID_SEPARATOR is not skipped, so asking for 0 finds
// the first pane with that id.
int CMFCStatusBar::CommandToIndex(UINT id) const
{
    for (std::size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].id == id)
            return int(i);
    return -1;
}

UINT CMFCStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? panes_[std::size_t(index)].id : 0;
}

void CMFCStatusBar::applyPane(Pane& pane)
{
    QLabel* label = pane.label;
    const bool stretch = pane.style & SBPS_STRETCH;
    auto* layout = static_cast<QHBoxLayout*>(label->parentWidget()->layout());
    layout->setStretchFactor(label, stretch ? 1 : 0);
    label->setFrameShape(pane.style & SBPS_NOBORDERS ? QFrame::NoFrame : QFrame::StyledPanel);
    label->setFrameShadow(pane.style & SBPS_POPOUT ? QFrame::Raised : QFrame::Sunken);
    label->setEnabled(!(pane.style & SBPS_DISABLED));
    // Room for both frame edges and 4 pixels more: with a frame width of 1, a pane of width 50
    // gets a label of 50 + 2 + 4 = 56. Read after setFrameShape, because the shape decides the
    // frame width.
    const int frame = 2 * label->frameWidth() + 4;
    if (stretch) {
        // The pane takes the width left by the others and clips a longer
        // text: its text never widens the bar.
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
        label->setMinimumWidth(pane.width > 0 ? pane.width + frame : 0);
        // Lifts the limit that setFixedWidth left if the pane did not stretch before; without this
        // it could not grow.
        label->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        label->setFixedWidth(pane.width > 0 ? pane.width + frame : 0);
    }
    // Width 0 hides a fixed pane together with its frame, while a stretching pane shows even at 0.
    label->setVisible(stretch || pane.width > 0);
}

void CMFCStatusBar::SetPaneInfo(int index, UINT id, unsigned style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = panes_[std::size_t(index)];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    applyPane(pane);
}

// An index out of range leaves the three outputs as the caller had them.
void CMFCStatusBar::GetPaneInfo(int index, UINT& id, unsigned& style, int& width) const
{
    if (index < 0 || index >= GetCount())
        return;
    const Pane& pane = panes_[std::size_t(index)];
    id = pane.id, style = pane.style, width = pane.width;
}

void CMFCStatusBar::SetPaneStyle(int index, unsigned style)
{
    if (index >= 0 && index < GetCount() && panes_[std::size_t(index)].style != style) {
        panes_[std::size_t(index)].style = style;
        applyPane(panes_[std::size_t(index)]);
    }
}

unsigned CMFCStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? panes_[std::size_t(index)].style : 0;
}

void CMFCStatusBar::SetPaneWidth(int index, int width)
{
    if (index >= 0 && index < GetCount() && panes_[std::size_t(index)].width != width) {
        panes_[std::size_t(index)].width = width;
        applyPane(panes_[std::size_t(index)]);
    }
}

int CMFCStatusBar::GetPaneWidth(int index) const
{
    return index >= 0 && index < GetCount() ? panes_[std::size_t(index)].width : 0;
}

// The result tells whether the pane exists, not whether its text changed. With update the label is
// painted at once, so a text set during long work shows before control returns to the event loop.
bool CMFCStatusBar::SetPaneText(int index, const QString& text, bool update)
{
    if (index < 0 || index >= GetCount())
        return false;
    QLabel* label = panes_[std::size_t(index)].label;
    if (label->text() != text) {
        label->setText(text);
        if (update)
            label->repaint();
    }
    return true;
}

QString CMFCStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? panes_[std::size_t(index)].label->text() : QString();
}

void CMFCStatusBar::GetItemRect(int index, CRect& rect) const
{
    rect.SetRectEmpty();
    if (index < 0 || index >= GetCount())
        return;
    QLabel* label = panes_[std::size_t(index)].label;
    // While the bar is hidden isVisible is false for every label, so it can tell a hidden pane
    // only when the bar is shown. With a hidden bar the rectangle is the label's present geometry.
    if (!label->isVisible() && widget()->isVisible())
        return;
    rect = CRect(QRect(label->mapTo(widget(), QPoint(0, 0)), label->size()));
}

int CMFCStatusBar::textWidth(const QString& text) const
{
    return text.isEmpty() ? 0 : QFontMetrics(widget()->font()).horizontalAdvance(text);
}

void CMFCStatusBar::RecalcLayout()
{
    if (QWidget* w = widget())
        if (QLayout* layout = w->layout())
            layout->activate();
}

QLabel* CMFCStatusBar::paneLabel(int index) const
{
    return index >= 0 && index < GetCount() ? panes_[std::size_t(index)].label : nullptr;
}

void CMFCStatusBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    if (!target)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        // A separator has no command to ask, so a message pane with id 0 keeps the text it was
        // given.
        if (panes_[std::size_t(i)].id == ID_SEPARATOR)
            continue;
        PaneCmdUI state(*this, i);
        state.m_nID = panes_[std::size_t(i)].id;
        state.m_nIndex = UINT(i);
        state.m_nIndexMax = UINT(GetCount());
        state.m_pOther = this;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CMFCStatusBar::OnIdleUpdateCmdUI() { OnUpdateCmdUI(frame_, false); }

bool CProgressCtrl::Create(unsigned style, const CRect& rect, CWnd* parent, UINT id)
{
    auto* bar = new QProgressBar(parent ? parent->widget() : nullptr);
    bar->setTextVisible(false);
    bar->setGeometry(rect.toQRect());
    bar->setRange(0, 100);
    // A new QProgressBar stands below its minimum; this makes GetPos and the first SetPos answer
    // 0.
    bar->setValue(0);
    if (!CreateEx(bar, parent, id))
        return false;
    bar->setVisible(style & WS_VISIBLE);
    return true;
}

QProgressBar* CProgressCtrl::progressBar() const { return static_cast<QProgressBar*>(widget()); }

void CProgressCtrl::SetRange(int lower, int upper) { progressBar()->setRange(lower, upper); }

// QProgressBar ignores a value outside its range: at 40 in 0 to 100, SetPos(120) returns 40 and
// the position stays 40.
int CProgressCtrl::SetPos(int position)
{
    const int previous = progressBar()->value();
    progressBar()->setValue(position);
    return previous;
}

int CProgressCtrl::GetPos() const { return progressBar()->value(); }
