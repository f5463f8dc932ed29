#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "client/features/export/user/user_data_table_format.h"
#include "framework/platform/data_grid/data_grid_state_manager.h"

class QStackedLayout;

namespace framework {
class DataGrid;
}

namespace client {

// A read-only user data grid that takes its input once: it shows "暂无数据" until the first
// frame has passed, then builds its columns and rows (on a worker when there are more than 200
// records, applied here), shows the grid when there is a row, and hands out the grid's state
// manager through gridReady. A later change of the input is never picked up: a new load makes a
// new table. UI thread.
class UserDataGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWorkerThreshold = 200;

    framework::DataGrid* grid() const { return _grid; }
    // Whether the grid, not the placeholder, is shown.
    bool showsGrid() const;

Q_SIGNALS:
    void gridReady(framework::DataGridStateManager stateManager);

protected:
    explicit UserDataGridView(QWidget* parent);
    // Builds off the UI thread when `records` exceeds kWorkerThreshold; `build` owns its input.
    void buildLater(qsizetype records, std::function<UserDataGrid()> build);

private:
    void apply(UserDataGrid grid);

    QStackedLayout* _stack;
    framework::DataGrid* _grid;
};

// The questionnaire results of UserQuizDetail: the fixed columns, one per question in posX
// order, one per settled dimension; "暂无数据" without a detail or without results.
class UserQuizDetailTable : public UserDataGridView {
    Q_OBJECT
public:
    explicit UserQuizDetailTable(std::optional<models::UserQuizDetail> detail,
                                 QWidget* parent = nullptr);
};

// The form entries of a list of summaries: the fixed columns and one per category; "暂无数据"
// for an empty list.
class UserSummaryTable : public UserDataGridView {
    Q_OBJECT
public:
    explicit UserSummaryTable(QList<models::UserSummary> userSummaries, QWidget* parent = nullptr);
};

}  // namespace client
