/*
 * Builds the windows of a data pane: a base window with a combo box and a one-column list, and
 * horizontal sliders in the pane's colours. BaseDataWnd::Create leaves the child ids in members
 * for OnCreate, which makes the children while the window itself is being created.
 */
#include "pane/dockable/wnd/basedatawnd.h"

#include "common/error/ladder.h"
#include "common/os/font.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSlider>
#include <QTreeWidget>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const dataWndSource = "src\\pane\\dockable\\wnd\\basedatawnd";
const char* const sliderSource = "src\\pane\\dockable\\wnd\\selsliderctrl";

// Qt by default treats a double click as another press; accepting it here keeps the second click
// from moving the slider. The update on leaving redraws it without its hover look.
class PaneSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void leaveEvent(QEvent* event) override
    {
        QSlider::leaveEvent(event);
        update();
    }
};
} // namespace

bool BaseDataWnd::Create(CWnd* parent, const QString& text, UINT comboId, UINT listId, UINT id)
{
    bool made = false;
    RunInErrorLadderBox({dataWndSource, __LINE__, {}, {}}, [&] {
        // Stored before CreateEx, because OnCreate runs within that call and needs both ids.
        comboId_ = comboId;
        listId_ = listId;
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setWindowTitle(text);
        widget->setAutoFillBackground(true);
        widget->setBackgroundRole(QPalette::Base);
        made = CreateEx(widget, parent, id);
        if (made)
            widget->show();
    });
    return made;
}

int BaseDataWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Stays -1 until both children stand, so that a child that fails makes the creation of the
    // whole window fail.
    int result = -1;
    RunInErrorLadderBox({dataWndSource, __LINE__, {}, {}}, [&] {
        widget()->setFont(OS::Font::g_panel);
        if (!combo_.Create(this, comboId_, sortedCombo_) || !list_.Create(this, listId_, LV_VIEW_DETAILS))
            return;
        list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
        // The details view needs a column to show its rows; it has no title, and the header is
        // hidden below.
        list_.InsertColumn(0, QString(), 0, -1);
        if (auto* rows = list_.widget()->findChild<QTreeWidget*>())
            rows->setHeaderHidden(true);
        // The item under the pointer is hot: the views hear the pointer's
        // hover moves and hand the state to their drawing.
        for (QAbstractItemView* v : list_.widget()->findChildren<QAbstractItemView*>())
            v->viewport()->setAttribute(Qt::WA_Hover);
        combo_.widget()->show();
        list_.widget()->show();
        result = 0;
    });
    return result;
}

void BaseDataWnd::OnDestroy()
{
    // The children are members of this object, so their windows are closed here while the parent
    // window still exists.
    list_.DestroyWindow();
    combo_.DestroyWindow();
    CWnd::OnDestroy();
}

bool SliderCtrl::Create(CWnd* parent, UINT id, bool ticksAbove)
{
    // Made without a Qt parent; the parent is passed on to CSliderCtrl::Create together with the
    // slider.
    auto* slider = new PaneSlider(Qt::Horizontal);
    slider->setTickPosition(ticksAbove ? QSlider::TicksAbove : QSlider::TicksBelow);
    // The pane leaves its rows' windows out of its own fill: the slider
    // fills its place in the pane's colour itself.
    slider->setAutoFillBackground(true);
    slider->setBackgroundRole(QPalette::Window);
    return CSliderCtrl::Create(slider, parent, id);
}

bool SelSliderCtrl::Create(CWnd* parent)
{
    bool made = false;
    // An error caught by the ladder leaves made false, so callers see the same result as for an
    // ordinary failure.
    RunInErrorLadderBox({sliderSource, __LINE__, {}, {}}, [&] { made = SliderCtrl::Create(parent, id_, true); });
    return made;
}

} // namespace Kestrova
