#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/data_grid/data_grid_state_manager.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"

namespace framework {
class DataGrid;
}

namespace client {

struct UserGridContent;

// A read-only grid of the data screen with its first column frozen and the others movable. It
// fills itself once after its first frame and then hands its handle to `onLoaded`. UI thread.
class UserDataTable : public QWidget {
    Q_OBJECT
public:
    using OnLoaded = std::function<void(framework::DataGridStateManager)>;

    framework::DataGrid* grid() const { return _grid; }

protected:
    UserDataTable(std::function<UserGridContent()> build, OnLoaded onLoaded, QWidget* parent);

private:
    framework::DataGrid* _grid;
};

// The form summaries, one column per category.
class UserSummaryTable : public UserDataTable {
    Q_OBJECT
public:
    UserSummaryTable(QList<models::UserSummary> summaries, OnLoaded onLoaded,
                     QWidget* parent = nullptr);
};

// The questionnaire detail, one column per question and dimension; empty for no detail.
class UserQuizDetailTable : public UserDataTable {
    Q_OBJECT
public:
    UserQuizDetailTable(std::optional<models::UserQuizDetail> detail, OnLoaded onLoaded,
                        QWidget* parent = nullptr);
};

}  // namespace client
