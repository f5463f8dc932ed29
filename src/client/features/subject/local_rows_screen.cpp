#include "client/features/subject/local_rows_screen.h"

#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "client/features/subject/pull_to_refresh.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

LocalRowsScreen::LocalRowsScreen(bool showAppBar, const QString& title, int estimatedCardHeight,
                                 CardGridList::CardFactory makeCard,
                                 CardGridList::CardBinder bindCard, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (showAppBar) {
        auto* bar = new framework::PageAppBar(title);
        bar->showBackWhenPoppable();
        column->addWidget(bar);
    }
    _grid = new CardGridList(kCardWidth, estimatedCardHeight, std::move(makeCard),
                             std::move(bindCard), this);
    _empty = new framework::Empty(QStringLiteral("暂无数据"), {}, this);
    column->addWidget(_grid, 1);
    column->addWidget(_empty, 1);
    _pull = new PullToRefresh(this, _grid->view(), _empty, [this] { refreshList(); });
}

void LocalRowsScreen::showRows(int count) {
    _grid->setVisible(count > 0);
    _empty->setVisible(count == 0);
    _grid->setCount(count);
}

void LocalRowsScreen::askReUpload(std::function<void()> reUpload, const QString& what) {
    framework::bindTo(
        this, framework::showConfirm(this, QStringLiteral("重新上传？")),
        [reUpload = std::move(reUpload)](std::optional<bool> answer) {
            if (answer == true) reUpload();
        },
        what);
}

}  // namespace client
