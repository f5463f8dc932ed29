#include "client/screen/subject_page_grid.h"

#include <QLayoutItem>
#include <QStackedWidget>
#include <QWidget>

#include "framework/platform/masonry_grid.h"
#include "framework/platform/paginator.h"

namespace client {

void showSubjectPage(const std::optional<framework::PageResult<models::UserSubject>>& page,
                     framework::MasonryGrid* grid, framework::Paginator* paginator,
                     QStackedWidget* body,
                     const std::function<QWidget*(const models::UserSubject&)>& makeCard) {
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!page || page->isEmpty()) {
        body->setCurrentIndex(0);
        paginator->setVisible(false);
        return;
    }
    for (const models::UserSubject& subject : *page->result) grid->addWidget(makeCard(subject));
    paginator->setTotal(page->total(), page->page.size);
    paginator->setCurrentPage(int(page->page.current - 1));
    paginator->setVisible(true);
    body->setCurrentIndex(1);
}

QList<QWidget*> gridWidgets(const framework::MasonryGrid* grid) {
    QList<QWidget*> out;
    for (int i = 0; i < grid->count(); ++i) out.append(grid->itemAt(i)->widget());
    return out;
}

}  // namespace client
