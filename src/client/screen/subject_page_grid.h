#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "framework/models/page_result.h"
#include "models/research/user_subject.h"

class QStackedWidget;
class QWidget;

namespace framework {
class MasonryGrid;
class Paginator;
}  // namespace framework

namespace client {

// Shows one page of subjects in `grid`, a card from `makeCard` each, with `paginator` on the
// page's number under it and `body` on its second widget; without a page or subjects `body`
// shows its first widget (the empty view) and the paginator hides. UI thread.
void showSubjectPage(const std::optional<framework::PageResult<models::UserSubject>>& page,
                     framework::MasonryGrid* grid, framework::Paginator* paginator,
                     QStackedWidget* body,
                     const std::function<QWidget*(const models::UserSubject&)>& makeCard);

// The widgets of `grid` in order.
QList<QWidget*> gridWidgets(const framework::MasonryGrid* grid);

}  // namespace client
