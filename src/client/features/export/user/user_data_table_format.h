#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include "framework/platform/data_grid/data_grid_column.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"

namespace client {

Q_DECLARE_LOGGING_CATEGORY(lcUserGrid)

// The columns and rows of one user data grid; every row holds a cell per column, in column
// order.
struct UserDataGrid {
    QList<framework::DataGridColumn> columns;
    QList<framework::DataGridRow> rows;
};

// The grids of the user data screen: questionnaire results (one column per question and per
// settled dimension) and form entries (one column per category). Both start with the fixed
// columns "ID", "SubjectNum" (both frozen), "SubjectName", "StartTime" and "EndTime". Times read
// "yyyy年MM月dd日HH时mm分ss秒" in local time ("/" when absent), reals always with a fraction
// ("2.0"). A column key that an earlier column already took (a dimension id equal to a
// question's node id) is dropped with its cells and logged, so rows always match the columns.
// Text that is not the JSON expected (scores, results, infoJson, summary) counts as empty; its
// cells read "-". Pure; any thread.

// Sorts the detail's questions by posX, ascending (ties keep their order).
QList<framework::DataGridColumn> generateQuizGridColumns(models::UserQuizDetail& detail);
QList<framework::DataGridRow> generateQuizGridRows(models::UserQuizDetail& detail);
QList<framework::DataGridColumn> generateSummaryGridColumns(
    const QList<models::UserSummary>& summaries);
QList<framework::DataGridRow> generateSummaryGridRows(const QList<models::UserSummary>& summaries);

// Columns and rows together.
UserDataGrid buildQuizGrid(models::UserQuizDetail detail);
UserDataGrid buildSummaryGrid(const QList<models::UserSummary>& summaries);

// "yyyy年MM月dd日HH时mm分ss秒" of a local time, "/" when absent.
QString gridTimeText(qint64 ms);

// A real in its shortest form that reads back the same, always with a fractional part.
QString gridReal(double value);

}  // namespace client
