#pragma once

#include <QList>
#include <QString>

#include "models/nodes/mark_item_node_data.h"
#include "models/nodes/next_quiz_data.h"
#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/quiz_result_map.h"
#include "models/nodes/quiz_scores.h"

namespace models::engine {

// The answer sheet of one local questionnaire run, owned by its engine. Every answer in `scores`
// is in exactly one list of `resultMap`, at most one per node; 0 ≤ index ≤ total. UI thread only.
class ChatFlowContext {
public:
    explicit ChatFlowContext(qint64 tplId) : tplId(tplId) { _init(); }

    qint64 tplId = -1;
    QString guidelines;
    qint64 index = 0;
    qint64 total = 0;
    QList<MarkItemNodeData> marks;
    QuizScores scores;
    QuizResultMap resultMap;
    QList<QuizExplainItemData> results;

    // Records an answer and moves the counter; false (nothing changed) when its node already
    // has one.
    bool addScoreItem(const NextQuizData& answer);
    void indexAdd();
    void indexSub();
    // Undoes one step of progress and drops the answer of that node (its dimension's list stays,
    // empty or not). Nothing happens while the counter is 0.
    void progressBack(qint64 nodeId);
    // Forgets the answers, the results and the progress; keeps guidelines, marks and total.
    void clear();

private:
    void _init();
};

}  // namespace models::engine
