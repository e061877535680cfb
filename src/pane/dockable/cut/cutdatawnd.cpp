// The cut list window: its making and children, and the list's shared values.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutdatawnd_private.h"

#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "resource_ids.h"

#include <QCursor>
#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>

namespace Kestrova {

using namespace CutList;

namespace {
constexpr UINT bitmapOffset = 4096; // a toolbar's disabled strip: its number + 4096

// Adding 0.5 before the cast rounds to the nearest pixel for the non-negative sizes passed here:
// 238 at a factor of 1.25 is 297.5 and becomes 298.
int scaledX(double v) { return int(v * OS::dpiMulX() + 0.5); }

// The rows are painted whole by the window; the tile is the grid cell.
class CutRowDelegate : public QStyledItemDelegate {
public:
    CutRowDelegate(CutDataWnd& wnd, QListView* view) : QStyledItemDelegate(view), wnd_(wnd), view_(view) {}
    // Until a grid size is set the view's gridSize() is invalid, and the style's own hint stands
    // in.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize grid = view_->gridSize();
        return grid.isValid() ? grid : QStyledItemDelegate::sizeHint(option, index);
    }
    // The item number travels in Qt::UserRole. The painter is restored before the fallback, so a
    // row that DrawRow declines is drawn from an unchanged painter state.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool drawn =
            wnd_.DrawRow(*painter, option.rect, index.data(Qt::UserRole).toInt(),
                         option.state.testFlag(QStyle::State_MouseOver), !option.state.testFlag(QStyle::State_Enabled));
        painter->restore();
        if (!drawn)
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    CutDataWnd& wnd_;
    QListView* view_;
};

// Paints the window's background before its children: the toolbar row's
// strips behind the combos that share it.
class BackgroundPainter : public QObject {
public:
    BackgroundPainter(CutDataWnd& wnd, QObject* parent) : QObject(parent), wnd_(wnd) {}

protected:
    // Returning false lets the widget go on with its own paint event. The painter ends with the if
    // block, before that happens, since a widget takes only one active painter at a time.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            RunInErrorLadderBox(site(__LINE__), [&] { wnd_.OnEraseBkgnd(painter); });
        }
        return false;
    }

private:
    CutDataWnd& wnd_;
};
} // namespace

namespace CutList {
// Built on the first call and shared by every cut list window of the process, so a change to the
// tile correction or the patterns reaches them all.
ListShared& shared()
{
    static ListShared s;
    return s;
}
} // namespace CutList

QPoint (*CutDataWnd::cursorPos)() = [] { return QCursor::pos(); };
std::function<void(bool, const CellData&)> CutDataWnd::handOverBuild;
std::function<void(const std::vector<fos::wpath_class>&)> CutDataWnd::handOverToChecker;

// The take combo's width multiplies before the integer division to keep the fraction: 9 points
// give 80, 10 give 88.
CutDataWnd::CutDataWnd(CutData* model)
    : BaseDataWnd(false), takeComboWidth(OS::Font::g_panelPoint * 80 / 9), roomForBothCombos(scaledX(238)),
      columnSpacing(scaledX(4)), model_(model), layout_(this),
      upperBar_(IDR_CUT_BAR, IDR_CUT_BAR + bitmapOffset, idUpperBar, IDR_CUT_MENU),
      lowerBar_(IDR_CUT_SORT_BAR, IDR_CUT_SORT_BAR + bitmapOffset, idLowerBar, 0)
{
}

CutDataWnd::~CutDataWnd() = default;

QSize CutDataWnd::tileCorrection() { return shared().tileCorrection; }
const QImage& CutDataWnd::checkerPattern() { return shared().checker; }
const QImage& CutDataWnd::solidPattern() { return shared().solid; }

// The order matters: a null model or cut path ends the test before it is dereferenced.
bool CutDataWnd::valid() const { return model_ && model_->cutPath && model_->cutPath->isValid(); }
bool CutDataWnd::hasImages() const { return valid() && !model_->IsEmpty(); }

bool CutDataWnd::Create(CWnd* parent)
{
    return BaseDataWnd::Create(parent, QStringLiteral("CutDataWnd"), idFolderCombo, idList, idWindow);
}

int CutDataWnd::OnCreate(CREATESTRUCT* cs)
{
    if (BaseDataWnd::OnCreate(cs) == -1)
        return -1;
    // Stays -1 until the last step, so any early return from the lambda makes the window's
    // creation fail.
    int result = -1;
    RunInErrorLadderBox(site(__LINE__), [&] {
        widget()->setFont(OS::Font::g_panel);
        const QString face = QString::fromStdWString(OS::Font::g_regularName);
        // A 9 point panel font gives 8 and 7 here; neither size goes below 6.
        const int medium = std::max(OS::Font::g_panelPoint - 1, 6);
        mediumFont_ = QFont(face, medium);
        smallFont_ = QFont(face, std::max(medium - 1, 6));
        if (!upperBar_.Create(this) || !lowerBar_.Create(this))
            return;
        if (!takeCombo_.Create(this, idTakeCombo, false))
            return;
        takeCombo_.widget()->setFont(OS::Font::g_panel);
        takeCombo_.ShowWindow(false);
        if (model_ && model_->thumbnail.Create(this) == 0)
            return;
        ListCtrl& l = list();
        l.SetView(LV_VIEW_TILE);
        if (auto* v = qobject_cast<QListView*>(l.view())) {
            // The view does not take ownership of a delegate; passing it as parent gets it deleted
            // with the view.
            v->setItemDelegate(new CutRowDelegate(*this, v));
            v->setMouseTracking(true);
            v->setMovement(QListView::Static);
            // The view then measures one item and uses that size for all, so rows must not differ
            // in size.
            v->setUniformItemSizes(true);
        }
        // The nearest enclosing pane becomes the list's owner; without the break an outer one
        // would replace it.
        for (CWnd* p = GetParent(); p; p = p->GetParent())
            if (auto* pane = dynamic_cast<PanelBase*>(p)) {
                l.SetOwner(pane);
                break;
            }
        widget()->installEventFilter(new BackgroundPainter(*this, widget()));
        updatingText_ = AfxLoadString(IDS_THUMBNAILS_UPDATING);
        result = 0;
    });
    return result;
}

// The thumbnail window was made in OnCreate with this window as parent but sits in the model, so
// it is taken down here explicitly, and the base class comes last.
void CutDataWnd::OnDestroy()
{
    StopRedrawTimer();
    if (model_)
        model_->thumbnail.DestroyWindow();
    upperBar_.DestroyWindow();
    lowerBar_.DestroyWindow();
    BaseDataWnd::OnDestroy();
}

void CutDataWnd::OnSize(UINT type, int cx, int cy)
{
    BaseDataWnd::OnSize(type, cx, cy);
    if (widget())
        UpdateLayout();
}

} // namespace Kestrova
