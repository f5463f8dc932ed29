#include "client/features/export/user/user_data_history.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/platform/masonry_grid.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

constexpr int kHistorySpacing = 5;
constexpr int kHistoryFreeBelow = 10;
constexpr int kHistoryPageBarHeight = 48;

}  // namespace

UserDataHistory::UserDataHistory(int maxColumnWidth, QWidget* parent)
    : QWidget(parent),
      _body(new QStackedWidget(this)),
      _cards(new QWidget),
      _grid(new framework::MasonryGrid(maxColumnWidth, kHistorySpacing, _cards)),
      _paginator(new framework::Paginator(framework::Paginator::Style::NumberedButtons, this)) {
    _grid->setContentsMargins(0, 0, 0, kHistoryFreeBelow);
    _body->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, _body));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from card to card, each scrolled into view, then to the page bar.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(_cards);
    _body->addWidget(scroll);
    _paginator->setFixedHeight(kHistoryPageBarHeight);
    _paginator->setVisible(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_body, 1);
    column->addWidget(_paginator, 0, Qt::AlignHCenter);
    connect(_paginator, &framework::Paginator::pageChanged, this, &UserDataHistory::pageChosen);
}

bool UserDataHistory::showsEmpty() const { return _body->currentIndex() == 0; }

}  // namespace client
