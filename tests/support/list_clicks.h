// Clicks on a list with check boxes as the user makes them: on a row's box,
// or on its text past the box. The pointer is moved to the point first, as
// the lists and dialogs read where a click was from it.
#pragma once

#include "lib/list/list_ctrl.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <algorithm>

namespace Kestrova::Test {

// The check box of a row, in the list's viewport.
inline QRect checkBoxOf(ListCtrl& list, int row)
{
    QAbstractItemView* view = list.view();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.rect = view->visualRect(view->model()->index(row, 0));
    option.text = list.GetItemText(row, 0);
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

// A click of the left button at a point of a view's viewport.
inline void clickAt(QAbstractItemView* view, QPoint at)
{
    QCursor::setPos(view->viewport()->mapToGlobal(at));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A click on a row's check box.
inline void clickBox(ListCtrl& list, int row) { clickAt(list.view(), checkBoxOf(list, row).center()); }

// A click on a row's text, past its check box.
inline void clickText(ListCtrl& list, int row)
{
    QAbstractItemView* view = list.view();
    const QRect item = view->visualRect(view->model()->index(row, 0));
    clickAt(view, QPoint(std::min(item.right() - 2, checkBoxOf(list, row).right() + 12), item.center().y()));
}

} // namespace Kestrova::Test
