#pragma once

#include <QLayoutItem>
#include <QList>
#include <QStackedWidget>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/models/page_result.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/paginator.h"
#include "framework/platform/tab_order.h"

namespace client {

// `paginator` on the page's number and `body` on its second widget; without a page or items
// `body` shows its first widget (the empty view) and the paginator hides. True when the page has
// items.
template <class T>
bool showPageFrame(const std::optional<framework::PageResult<T>>& page,
                   framework::Paginator* paginator, QStackedWidget* body) {
    if (!page || page->isEmpty()) {
        body->setCurrentIndex(0);
        paginator->setVisible(false);
        return false;
    }
    paginator->setTotal(page->total(), page->page.size);
    paginator->setCurrentPage(int(page->page.current - 1));
    paginator->setVisible(true);
    body->setCurrentIndex(1);
    return true;
}

// Shows one page in `grid`, a card from `makeCard` per item (given its index), in the frame as
// showPageFrame shows it. The cards' controls come before the paginator's in the Tab order, as on
// the screen. UI thread.
template <class T>
void showPagedGrid(const std::optional<framework::PageResult<T>>& page,
                   framework::MasonryGrid* grid, framework::Paginator* paginator,
                   QStackedWidget* body, const std::function<QWidget*(qsizetype)>& makeCard) {
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!showPageFrame(page, paginator, body)) return;
    QList<QWidget*> stops;
    for (qsizetype i = 0; i < page->result->size(); ++i) {
        QWidget* card = makeCard(i);
        grid->addWidget(card);
        stops.append(framework::tabStopsOf(card));
    }
    framework::putInTabOrderBefore(stops, paginator);
}

// Shows one page through `cards`, the model of a virtualised grid: one entry per item, keyed by
// `keyOf`, its source the item's index, all of a new `revision`, so each card is made again from
// its record. The frame as showPageFrame shows it.
template <class T>
void showPagedCards(const std::optional<framework::PageResult<T>>& page,
                    framework::KeyedCards* cards, quint64 revision,
                    const std::function<QString(const T&)>& keyOf, framework::Paginator* paginator,
                    QStackedWidget* body) {
    QList<framework::KeyedCards::Entry> entries;
    if (showPageFrame(page, paginator, body)) {
        entries.reserve(page->result->size());
        for (qsizetype i = 0; i < page->result->size(); ++i)
            entries.append({keyOf((*page->result)[i]), revision, 0, i});
    }
    cards->setEntries(std::move(entries));
}

// The widgets of `grid` in order.
inline QList<QWidget*> gridWidgets(const framework::MasonryGrid* grid) {
    QList<QWidget*> out;
    for (int i = 0; i < grid->count(); ++i) out.append(grid->itemAt(i)->widget());
    return out;
}

}  // namespace client
