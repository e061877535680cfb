// The benchmarks' Qt peer of a list rebuild: a new QStandardItemModel of
// one item a text (its index as Qt::UserRole) set into a view, the view's
// previous model of its own deleted.
#pragma once

#include <QAbstractItemView>
#include <QStandardItemModel>
#include <QString>

#include <cstddef>
#include <vector>

namespace BenchSupport {

inline void setPlainListModel(QAbstractItemView& view, const std::vector<QString>& texts)
{
    auto* model = new QStandardItemModel(0, 1, &view);
    for (int i = 0; i < int(texts.size()); ++i) {
        auto* item = new QStandardItem(texts[std::size_t(i)]);
        item->setData(i, Qt::UserRole);
        model->appendRow(item);
    }
    QAbstractItemModel* old = view.model();
    view.setModel(model);
    if (old && old->parent() == &view)
        delete old;
}

} // namespace BenchSupport
