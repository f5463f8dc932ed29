#include "client/screen/user/user_data_tables.h"

#include <QVBoxLayout>

#include "client/screen/user/user_grid_rows.h"
#include "framework/platform/data_grid/data_grid.h"

namespace client {

UserDataTable::UserDataTable(std::function<UserGridContent()> build, OnLoaded onLoaded,
                             QWidget* parent)
    : QWidget(parent), _grid(new framework::DataGrid(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_grid);
    QMetaObject::invokeMethod(
        this,
        [this, build = std::move(build), onLoaded = std::move(onLoaded)] {
            UserGridContent content = build();
            _grid->setContent(std::move(content.columns), std::move(content.rows));
            if (onLoaded) onLoaded(framework::DataGridStateManager(_grid));
        },
        Qt::QueuedConnection);
}

UserSummaryTable::UserSummaryTable(QList<models::UserSummary> summaries, OnLoaded onLoaded,
                                   QWidget* parent)
    : UserDataTable(
          [summaries = std::move(summaries)] {
              return UserGridContent{generateSummaryPlutoColumn(summaries),
                                     generateSummaryPlutoRows(summaries)};
          },
          std::move(onLoaded), parent) {}

UserQuizDetailTable::UserQuizDetailTable(std::optional<models::UserQuizDetail> detail,
                                         OnLoaded onLoaded, QWidget* parent)
    : UserDataTable([detail = std::move(detail)] { return quizDetailContent(detail); },
                    std::move(onLoaded), parent) {}

}  // namespace client
