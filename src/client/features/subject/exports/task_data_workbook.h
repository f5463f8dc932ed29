#pragma once

#include <QStringList>

#include "framework/platform/workbook/workbook.h"
#include "models/research/merged_results.h"

namespace client {

// What the export options dialog chose and whose tasks they are.
struct TaskWorkbookOptions {
    QStringList exclude;  // a task whose name holds one of these is left out
    QStringList include;  // when not empty, only tasks whose name holds one of these
    bool resident = false;
    QString subjectNum = QStringLiteral("-");
    QString subjectName = QStringLiteral("-");
};

// The "任务数据" sheet of a subject's tasks and their results: twelve fixed columns (each
// header merged over the two header rows), then one column group per form (questions by
// `posX`, form categories from the fullest summary), headed by the first task's name merged
// over the group. A non-resident task gets a row (its first result's answers in it, each further
// result on a row of its own); a resident task one row per result, only when `resident` is set.
// Day numbers count local calendar days from the first task of the list, filtered or not.
// Pure, any thread. Throws the failing task's id with the cause (a score text that is no JSON
// object, a summary that is no JSON array, a sheet limit): one bad record fails the whole build.
framework::Workbook buildTaskDataWorkbook(const models::UserTaskMergeData& data,
                                          const TaskWorkbookOptions& options);

// Whether a task name passes the keyword filter: no trimmed, non-empty exclusion keyword occurs
// in it, and the inclusion list is empty or one trimmed, non-empty inclusion keyword occurs
// (a case-sensitive substring test; an inclusion list of blanks lets nothing pass).
bool taskPassesKeywords(const QString& name, const QStringList& exclude,
                        const QStringList& include);

// "问卷" for flow type 7, "表单" for 8, "未知" otherwise.
QString exportDataTypeName(qint64 flowType);

// An integer cell, or an empty cell for 0 unless `addZeroVal`.
framework::WorkbookCell fillIntValue(qint64 value, bool addZeroVal = false);

}  // namespace client
