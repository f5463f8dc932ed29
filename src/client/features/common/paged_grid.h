#pragma once

#include <QLayoutItem>
#include <QList>
#include <QStackedWidget>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/models/page_result.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/paginator.h"

namespace client {

// Shows one page in `grid`, a card from `makeCard` per item (given its index), with `paginator`
// on the page's number under it and `body` on its second widget; without a page or items `body`
// shows its first widget (the empty view) and the paginator hides. UI thread.
template <class T>
void showPagedGrid(const std::optional<framework::PageResult<T>>& page,
                   framework::MasonryGrid* grid, framework::Paginator* paginator,
                   QStackedWidget* body, const std::function<QWidget*(qsizetype)>& makeCard) {
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!page || page->isEmpty()) {
        body->setCurrentIndex(0);
        paginator->setVisible(false);
        return;
    }
    for (qsizetype i = 0; i < page->result->size(); ++i) grid->addWidget(makeCard(i));
    paginator->setTotal(page->total(), page->page.size);
    paginator->setCurrentPage(int(page->page.current - 1));
    paginator->setVisible(true);
    body->setCurrentIndex(1);
}

// The widgets of `grid` in order.
inline QList<QWidget*> gridWidgets(const framework::MasonryGrid* grid) {
    QList<QWidget*> out;
    for (int i = 0; i < grid->count(); ++i) out.append(grid->itemAt(i)->widget());
    return out;
}

}  // namespace client
