/*
 * Wraps a QTabBar as a control that reports changes of the current tab to its parent. The bar
 * holds the captions and the current index, while data_ holds one value per tab in the same order,
 * so insertion and clearing must change both. Qt emits currentChanged for changes made by code as
 * well as by the user; silent_ is set around the control's own calls so that the handler connected
 * in make ignores them.
 */
#include "afx/dlg/tab_ctrl.h"

#include <QResizeEvent>
#include <QTabBar>
#include <QToolButton>

namespace {

// The control's rectangle holds the tab row and the page under it, but Qt
// gives the row's scroll buttons the bar's whole height: they stay in the
// row, at its height, at the right end.
class DialogTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void tabLayoutChange() override
    {
        // The base class goes first, since it places the scroll buttons that are then shrunk.
        QTabBar::tabLayoutChange();
        fitScrollButtons();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTabBar::resizeEvent(event);
        fitScrollButtons();
    }

private:
    void fitScrollButtons()
    {
        if (count() == 0)
            return;
        const int row = tabRect(0).height();
        for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            QRect r = button->geometry();
            // Only taller buttons are changed, so a repeated call leaves fitted ones alone.
            if (r.height() <= row)
                continue;
            r.setTop(0);
            r.setHeight(row);
            button->setGeometry(r);
        }
    }
};

} // namespace

std::unique_ptr<CTabCtrl> CTabCtrl::make(CWnd* parent, UINT id)
{
    auto* bar = new DialogTabBar(parent && parent->widget() ? parent->widget() : nullptr);
    bar->setExpanding(false);
    bar->setDrawBase(true);
    auto control = std::make_unique<CTabCtrl>();
    if (!control->CreateEx(bar, parent, id))
        return nullptr;
    CTabCtrl* self = control.get();
    // The bar is the connection's context object, so the connection ends when the bar is
    // destroyed.
    QObject::connect(bar, &QTabBar::currentChanged, bar, [self](int) {
        if (self->silent_)
            return;
        if (CWnd* p = self->GetParent()) {
            // The header lives on the stack and is valid only during the deliver call; a receiver
            // must not keep its address.
            NMHDR hdr{self->m_hWnd, self->GetDlgCtrlID(), TCN_SELCHANGE};
            p->deliver(WM_NOTIFY, self->GetDlgCtrlID(), LPARAM(&hdr), nullptr);
        }
    });
    return control;
}

QTabBar* CTabCtrl::tabBar() const { return qobject_cast<QTabBar*>(widget()); }

int CTabCtrl::InsertItem(int index, const QString& text, LPARAM data)
{
    QTabBar* bar = tabBar();
    if (!bar || index < 0)
        return -1;
    index = std::min(index, bar->count());
    // Inserting into an empty bar makes the new tab current, which would otherwise notify the
    // parent.
    silent_ = true;
    const int at = bar->insertTab(index, text);
    silent_ = false;
    // Uses the index the bar reports, so the value lands beside its tab: index 10 in a row of
    // three is clamped to 3, and the value is appended.
    data_.insert(data_.begin() + at, data);
    return at;
}

bool CTabCtrl::DeleteAllItems()
{
    QTabBar* bar = tabBar();
    if (!bar)
        return false;
    // Removing the current tab also changes the current index, so the whole loop runs silently.
    silent_ = true;
    while (bar->count() > 0)
        bar->removeTab(bar->count() - 1);
    silent_ = false;
    data_.clear();
    return true;
}

int CTabCtrl::GetItemCount() const { return tabBar() ? tabBar()->count() : 0; }
int CTabCtrl::GetCurSel() const { return tabBar() ? tabBar()->currentIndex() : -1; }

int CTabCtrl::SetCurSel(int index)
{
    QTabBar* bar = tabBar();
    if (!bar || index < 0 || index >= bar->count())
        return -1;
    const int old = bar->currentIndex();
    silent_ = true;
    bar->setCurrentIndex(index);
    silent_ = false;
    return old;
}

// An index outside the row gives 0, which cannot be told from a stored 0.
LPARAM CTabCtrl::GetItemData(int index) const
{
    return index >= 0 && std::size_t(index) < data_.size() ? data_[std::size_t(index)] : 0;
}

QString CTabCtrl::GetItemText(int index) const { return tabBar() ? tabBar()->tabText(index) : QString(); }

QRect CTabCtrl::GetItemRect(int index) const
{
    QTabBar* bar = tabBar();
    if (!bar || index < 0 || index >= bar->count())
        return QRect();
    QRect r = bar->tabRect(index);
    // An empty-looking row before the first layout: a standard height.
    if (r.isEmpty())
        r = QRect(0, 0, 60, bar->sizeHint().height());
    // tabRect is relative to the bar; adding the bar's position gives the parent's coordinates.
    return r.translated(bar->pos());
}
