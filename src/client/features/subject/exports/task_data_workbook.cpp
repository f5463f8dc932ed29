#include "client/features/subject/exports/task_data_workbook.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <stdexcept>

#include "framework/constants/code_labels.h"
#include "framework/utils/date_utils.h"
#include "models/nodes/category_item_data.h"
#include "models/nodes/next_quiz_data.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcTaskWorkbook, "client.taskworkbook")

constexpr int kFixedColumns = 12;
constexpr qint64 kQuizFlow = 7;
constexpr qint64 kFormFlow = 8;
constexpr qint64 kResidentType = 7;

using ColumnMap = QHash<qint64, int>;  // node id → column

QString groupKey(qint64 flowType, qint64 jsonId) {
    return QString::number(flowType) + u'_' + QString::number(jsonId);
}

bool holdsAny(const QString& name, const QStringList& keywords) {
    return std::any_of(keywords.cbegin(), keywords.cend(), [&name](const QString& k) {
        const QString word = k.trimmed();
        return !word.isEmpty() && name.contains(word);
    });
}

QDate localDay(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).date(); }

// The header pass: the fixed headers and one column group per form of the passing tasks.
QHash<QString, ColumnMap> writeHeaders(framework::WorkbookSheet& sheet,
                                       const models::UserTaskMergeData& data,
                                       const TaskWorkbookOptions& options) {
    static const char* const kHeaders[kFixedColumns] = {
        "编号",     "昵称",     "任务名字", "任务类型", "任务天数", "当天次数",
        "任务次数", "下发时间", "完成时间", "过期时间", "完成状态", "完成次数"};
    for (int c = 0; c < kFixedColumns; ++c) {
        sheet.mergeRange(0, c, 1, c, QString::fromUtf8(kHeaders[c]));
    }
    QHash<QString, ColumnMap> columns;
    int next = kFixedColumns;
    for (const framework::UserTask& task : data.userTaskList) {
        if (!taskPassesKeywords(task.text, options.exclude, options.include)) continue;
        try {
            const QString key = groupKey(task.flowType, task.jsonId);
            if (columns.contains(key)) continue;
            ColumnMap& map = columns[key];
            QStringList headers;
            if (task.flowType == kQuizFlow && data.questionMaps.contains(task.jsonId)) {
                QList<models::QuizQuestionData> questions = data.questionMaps.value(task.jsonId);
                std::stable_sort(questions.begin(), questions.end(),
                                 [](const auto& a, const auto& b) { return a.posX < b.posX; });
                for (const auto& q : questions) {
                    map.insert(q.nodeId, next + int(headers.size()));
                    headers.append(q.text);
                }
            } else if (task.flowType == kFormFlow) {
                const std::optional<models::UserSummary> fullest =
                    data.queryMaxSummary(task.jsonId);
                const QList<models::CategoryItemData> items =
                    fullest && !fullest->summary.isEmpty() ? fullest->categories()
                                                           : QList<models::CategoryItemData>();
                for (const models::CategoryItemData& item : items) {
                    if (map.contains(item.nodeId)) continue;
                    map.insert(item.nodeId, next + int(headers.size()));
                    headers.append(item.text.value_or(QString()));
                }
            }
            if (headers.isEmpty()) {
                qCDebug(lcTaskWorkbook) << "No columns for task" << task.id << task.text;
                continue;
            }
            framework::WorkbookRow cells;
            for (const QString& h : std::as_const(headers)) cells.append(h);
            sheet.writeRow(1, next, cells);
            const int last = next + int(headers.size()) - 1;
            if (last > next) {
                sheet.mergeRange(0, next, 0, last, task.text);
            } else {
                sheet.setCell(0, next, task.text);
            }
            next = last + 1;
        } catch (const std::exception& e) {
            throw std::runtime_error("task " + std::to_string(task.id) + ": " + e.what());
        }
    }
    return columns;
}

struct TaskNumbers {
    int day = 1;
    int withinDay = 0;
    int running = 0;
};

void writeFixed(framework::WorkbookSheet& sheet, int row, const TaskWorkbookOptions& options,
                const framework::UserTask& task, const TaskNumbers& numbers,
                const QString& typeName, qint64 finishTime) {
    sheet.writeRow(
        row, 0,
        {options.subjectNum, options.subjectName, task.text, typeName, QString::number(numbers.day),
         QString::number(numbers.withinDay), QString::number(numbers.running),
         framework::formatTime(task.createTime), framework::formatTime(finishTime),
         framework::formatTime(task.deadlineTime), framework::TaskStatus::toName(int(task.status)),
         fillIntValue(task.timer, true)});
}

void writeQuizAnswers(framework::WorkbookSheet& sheet, int row, const models::UserQuiz& quiz,
                      const QHash<QString, ColumnMap>& columns) {
    if (quiz.scores.isEmpty()) return;
    const framework::Json scores = framework::json::parse(quiz.scores);
    if (!scores.is_object()) throw std::runtime_error("scores is no JSON object");
    const ColumnMap map = columns.value(groupKey(kQuizFlow, quiz.jsonId));
    for (const auto& [key, value] : scores.items()) {
        const models::NextQuizData answer = models::NextQuizData::fromJson(value);
        const auto column = map.constFind(answer.nodeId);
        if (column == map.cend()) continue;
        sheet.setCell(
            row, *column,
            answer.score == 0 ? framework::WorkbookCell() : framework::WorkbookCell(answer.score));
    }
}

void writeFormAnswers(framework::WorkbookSheet& sheet, int row, const models::UserSummary& summary,
                      const QHash<QString, ColumnMap>& columns) {
    if (summary.summary.isEmpty()) return;
    QList<models::CategoryItemData> items = summary.categories();
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.nodeId < b.nodeId; });
    const ColumnMap map = columns.value(groupKey(kFormFlow, summary.jsonId));
    for (const auto& item : std::as_const(items)) {
        const auto column = map.constFind(item.nodeId);
        if (column != map.cend()) sheet.setCell(row, *column, item.valueFirst());
    }
}

}  // namespace

bool taskPassesKeywords(const QString& name, const QStringList& exclude,
                        const QStringList& include) {
    if (holdsAny(name, exclude)) return false;
    return include.isEmpty() || holdsAny(name, include);
}

QString exportDataTypeName(qint64 flowType) {
    if (flowType == kQuizFlow) return QStringLiteral("问卷");
    if (flowType == kFormFlow) return QStringLiteral("表单");
    return QStringLiteral("未知");
}

framework::WorkbookCell fillIntValue(qint64 value, bool addZeroVal) {
    if (value == 0 && !addZeroVal) return {};
    return framework::WorkbookCell(value);
}

framework::Workbook buildTaskDataWorkbook(const models::UserTaskMergeData& data,
                                          const TaskWorkbookOptions& options) {
    framework::Workbook book;
    framework::WorkbookSheet& sheet = book.addSheet(QStringLiteral("任务数据"));
    const QHash<QString, ColumnMap> columns = writeHeaders(sheet, data, options);

    // Results by task, in list order, so each task finds its own without scanning all.
    QHash<qint64, QList<const models::UserQuiz*>> quizzes;
    for (const auto& quiz : data.userQuizList) quizzes[quiz.taskId].append(&quiz);
    QHash<qint64, QList<const models::UserSummary*>> summaries;
    for (const auto& summary : data.userSummaryList) {
        if (summary.taskId) summaries[*summary.taskId].append(&summary);
    }

    int row = 2;
    TaskNumbers numbers;
    QDate previous =
        data.userTaskList.isEmpty() ? QDate() : localDay(data.userTaskList.front().createTime);
    for (const framework::UserTask& task : data.userTaskList) {
        if (!taskPassesKeywords(task.text, options.exclude, options.include)) continue;
        try {
            const QDate day = localDay(task.createTime);
            if (day == previous) {
                ++numbers.withinDay;
            } else {
                numbers.withinDay = 1;
                ++numbers.day;
            }
            ++numbers.running;
            previous = day;
            const bool resident = task.type == kResidentType;
            if (!resident) {
                writeFixed(sheet, row, options, task, numbers, exportDataTypeName(task.flowType),
                           task.latelyFinishTime);
            } else if (!options.resident) {
                continue;
            }
            int results = 0;
            if (task.flowType == kQuizFlow) {
                for (const models::UserQuiz* quiz : quizzes.value(task.id)) {
                    if (resident) {
                        writeFixed(sheet, row, options, task, numbers, QStringLiteral("问卷"),
                                   quiz->createTime);
                    }
                    writeQuizAnswers(sheet, row, *quiz, columns);
                    ++row;
                    ++results;
                }
            } else if (task.flowType == kFormFlow) {
                for (const models::UserSummary* summary : summaries.value(task.id)) {
                    if (resident) {
                        writeFixed(sheet, row, options, task, numbers, QStringLiteral("表单"),
                                   summary->createTime);
                    }
                    writeFormAnswers(sheet, row, *summary, columns);
                    ++row;
                    ++results;
                }
            }
            if (!resident && results == 0) ++row;
        } catch (const std::exception& e) {
            throw std::runtime_error("task " + std::to_string(task.id) + ": " + e.what());
        }
    }
    return book;
}

}  // namespace client
