#include "client/features/export/user/user_data_tables.h"

#include <QFont>
#include <QHeaderView>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/platform/data_grid/data_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/screen_furniture.h"
#include "velmora/core/worker_thread.h"

namespace client {

namespace {

constexpr int kRowHeight = 45;

void styleGrid(framework::DataGrid* grid) {
    grid->setRowHeight(kRowHeight);
    grid->setHeaderHeight(kRowHeight);
    // 12 logical pixels, as the rest of the client sizes its small text: at 12 points a time
    // no longer fits its 200-pixel column.
    QFont cells = grid->font();
    cells.setPixelSize(12);
    QFont header = cells;
    header.setWeight(QFont::DemiBold);
    for (QTableView* view : {grid->view(), grid->leadingView(), grid->trailingView()}) {
        view->setFont(cells);
        view->horizontalHeader()->setFont(header);
    }
}

}  // namespace

UserDataGridView::UserDataGridView(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 10, 0, 0);
    _stack = new QStackedLayout;
    outer->addLayout(_stack);
    _stack->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, this));
    _grid = new framework::DataGrid(this);
    styleGrid(_grid);
    _stack->addWidget(_grid);
}

bool UserDataGridView::showsGrid() const { return _stack->currentWidget() == _grid; }

void UserDataGridView::buildLater(qsizetype records, std::function<UserDataGrid()> build) {
    // After the first frame, as the placeholder is drawn.
    QTimer::singleShot(0, this, [this, records, build = std::move(build)]() mutable {
        if (records <= kWorkerThreshold) {
            apply(build());
            return;
        }
        auto building = velmora::runOnWorker(std::move(build));
        framework::bindTo(
            this, std::move(building), [this](UserDataGrid grid) { apply(std::move(grid)); },
            QStringLiteral("用户数据表格"));
    });
}

void UserDataGridView::apply(UserDataGrid grid) {
    if (grid.rows.isEmpty()) return;
    _grid->setContent(std::move(grid.columns), std::move(grid.rows));
    _stack->setCurrentWidget(_grid);
    qCDebug(lcUserGrid).noquote() << QStringLiteral("设置 stateManager");
    Q_EMIT gridReady(framework::DataGridStateManager(_grid));
}

UserQuizDetailTable::UserQuizDetailTable(std::optional<models::UserQuizDetail> detail,
                                         QWidget* parent)
    : UserDataGridView(parent) {
    if (!detail || detail->userQuizList.isEmpty()) return;
    const qsizetype records = detail->userQuizList.size();
    buildLater(records, [detail = std::move(*detail)] { return buildQuizGrid(detail); });
}

UserSummaryTable::UserSummaryTable(QList<models::UserSummary> userSummaries, QWidget* parent)
    : UserDataGridView(parent) {
    if (userSummaries.isEmpty()) return;
    const qsizetype records = userSummaries.size();
    buildLater(records,
               [summaries = std::move(userSummaries)] { return buildSummaryGrid(summaries); });
}

}  // namespace client
