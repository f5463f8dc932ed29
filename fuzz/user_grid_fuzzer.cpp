// Arbitrary answer, result, option and form texts through the user data grid builders: nothing
// throws, and every row holds exactly one cell per column.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "client/features/export/user/user_data_table_format.h"
#include "fuzz_check.h"

namespace {

// The input as "\x1f"-separated texts, handed out in turn.
class Texts {
public:
    Texts(const uint8_t* data, size_t size)
        : _parts(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\x1f')) {}
    bool done() const { return _next >= _parts.size(); }
    QString next() { return done() ? QString() : QString::fromUtf8(_parts[_next++]); }

private:
    QList<QByteArray> _parts;
    qsizetype _next = 0;
};

void checkRows(const client::UserDataGrid& grid) {
    for (const auto& row : grid.rows) {
        fuzzing::check(row.size() == grid.columns.size(), "one cell per column");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Texts in(data, size);
    models::UserQuizDetail detail;
    qint64 node = 1;
    // Questions with node ids that dimension ids may repeat.
    for (int i = 0; i < 4 && !in.done(); ++i) {
        models::QuizQuestionData q;
        q.nodeId = node++;
        q.posX = (i * 7) % 3;
        q.text = in.next();
        q.infoJson = in.next();
        detail.questionList.append(q);
    }
    for (int i = 0; i < 3; ++i) {
        models::QuizSettleItemData d;
        d.dimId = i + 1;
        d.originalTotal = 10 * i;
        detail.dimList.append(d);
    }
    QList<models::UserSummary> summaries;
    while (!in.done() && detail.userQuizList.size() < 16) {
        models::UserQuiz quiz;
        quiz.userId = detail.userQuizList.size();
        quiz.scores = in.next();
        quiz.results = in.next();
        detail.userQuizList.append(quiz);
        models::UserSummary summary;
        summary.userId = quiz.userId;
        summary.summary = in.next();
        summaries.append(summary);
    }
    const client::UserDataGrid quizGrid = client::buildQuizGrid(detail);
    fuzzing::check(quizGrid.rows.size() == detail.userQuizList.size(), "one row per result");
    checkRows(quizGrid);
    const client::UserDataGrid formGrid = client::buildSummaryGrid(summaries);
    fuzzing::check(formGrid.rows.size() == summaries.size(), "one row per form");
    checkRows(formGrid);
    return 0;
}
