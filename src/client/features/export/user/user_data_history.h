#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "client/features/common/paged_grid.h"
#include "framework/models/page_result.h"

class QStackedWidget;

namespace framework {
class MasonryGrid;
class Paginator;
}  // namespace framework

namespace client {

// One record history of the data screen: the placeholder "暂无数据" without a page or entries,
// else a masonry grid of cards, 5 apart both ways with 10 free below, over a page-number
// bar 48 high. Columns are at most `maxColumnWidth` wide. Choosing another page emits
// pageChosen with its index from 0; the owner fetches it and shows the reply. UI thread.
class UserDataHistory : public QWidget {
    Q_OBJECT
public:
    explicit UserDataHistory(int maxColumnWidth, QWidget* parent = nullptr);

    // Replaces the cards with one from `makeCard` per entry of `page`, in order; the cards'
    // controls come before the page bar's in the Tab order.
    template <class T>
    void showPage(const std::optional<framework::PageResult<T>>& page,
                  const std::function<QWidget*(qsizetype)>& makeCard) {
        showPagedGrid(page, _grid, _paginator, _body, makeCard);
    }

    framework::Paginator* paginator() const { return _paginator; }
    // The cards shown, in page order.
    QList<QWidget*> cards() const { return gridWidgets(_grid); }
    // True while the placeholder shows.
    bool showsEmpty() const;

Q_SIGNALS:
    void pageChosen(int index);

private:
    QStackedWidget* _body;
    QWidget* _cards;
    framework::MasonryGrid* _grid;
    framework::Paginator* _paginator;
};

}  // namespace client
