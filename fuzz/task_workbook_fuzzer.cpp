// Score and summary texts of a subject's questionnaire results and form summaries, as the
// server stores them, into the task workbook. The build either fails with an exception naming
// the task or gives a sheet whose rows stay within the tasks' and results' count, and whose
// fixed header is always there.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "client/features/subject/exports/task_data_workbook.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString scores = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString summary = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    models::UserTaskMergeData merged;
    for (qint64 id : {1, 2}) {
        framework::UserTask task;
        task.id = id;
        task.text = QStringLiteral("任务");
        task.flowType = id == 1 ? 7 : 8;
        task.jsonId = 40 + id;
        task.createTime = 1772330400000 + id * 3600000;
        merged.userTaskList.append(task);
    }
    models::QuizQuestionData question;
    question.nodeId = 1;
    question.text = QStringLiteral("问题");
    merged.questionMaps[41] = {question};
    models::UserQuiz quiz;
    quiz.taskId = 1;
    quiz.jsonId = 41;
    quiz.scores = scores;
    merged.userQuizList = {quiz};
    models::UserSummary form;
    form.taskId = 2;
    form.jsonId = 42;
    form.summary = summary;
    merged.userSummaryList = {form};
    try {
        const framework::Workbook book = client::buildTaskDataWorkbook(merged, {});
        const framework::WorkbookSheet& sheet = book.sheet(0);
        fuzzing::check(sheet.cell(0, 0).toText() == QStringLiteral("编号"), "the header is there");
        fuzzing::check(sheet.rowCount() <= 2 + 2, "one row per task and result at most");
    } catch (const std::exception& e) {
        fuzzing::check(QByteArray(e.what()).startsWith("task "), "a failure names its task");
    }
    return 0;
}
