#pragma once

#include <QList>
#include <optional>

#include "framework/platform/data_grid/data_grid_column.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"

namespace client {

// The columns and rows of the data screen's two grids. Both start with the five fixed columns
// "ID" ("用户ID"), "SubjectNum" ("编号"), "SubjectName" ("昵称"), "StartTime" ("开始时间") and
// "EndTime" ("完成时间"); the first is frozen. Every row holds one cell per column, in column
// order: the user id, the subject number and name ("-" when none), the start and completion
// times as "yyyy年MM月dd日HH时mm分ss秒" ("/" when not above 0), then the data cells ("-" where
// the record has none). Pure functions, any thread.
struct UserGridContent {
    QList<framework::DataGridColumn> columns;
    QList<framework::DataGridRow> rows;
};

// One column per distinct category of the summaries (first met by nodeId, ascending nodeId),
// keyed by the nodeId as text, titled by its text without line breaks.
QList<framework::DataGridColumn> generateSummaryPlutoColumn(
    const QList<models::UserSummary>& summaries);
// Each summary's row: per category, the content of its own first category of that nodeId. A
// summary text that is not a list of categories counts as none (logged).
QList<framework::DataGridRow> generateSummaryPlutoRows(const QList<models::UserSummary>& summaries);

// The questionnaire detail: one column per question ("q<nodeId>", its text) with the answer in
// the result's scores, then one per dimension ("d<dimId>", its text) with the result's score.
// No columns or rows for no detail.
UserGridContent quizDetailContent(const std::optional<models::UserQuizDetail>& detail);

// "yyyy年MM月dd日HH时mm分ss秒" of a local time, "/" when not above 0.
QString gridTimeText(qint64 ms);

}  // namespace client
