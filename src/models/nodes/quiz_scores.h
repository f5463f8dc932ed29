#pragma once

#include <QHash>
#include <QList>

#include "models/nodes/next_quiz_data.h"

namespace models {

// The answer of each answered question by node id, in the order they were given.
class QuizScores {
public:
    bool contains(qint64 nodeId) const { return _indexById.contains(nodeId); }
    // Adds the answer at the end; false (nothing changed) when its node already has one.
    bool insert(const NextQuizData& answer);
    // Drops the answer of that node; false when there is none.
    bool remove(qint64 nodeId);
    const NextQuizData* find(qint64 nodeId) const;
    const QList<NextQuizData>& values() const { return _answers; }
    qsizetype size() const { return _answers.size(); }
    bool isEmpty() const { return _answers.isEmpty(); }
    void clear();

    // "{nodeId: NextQuizData{…}, …}", for logs.
    QString toString() const;

private:
    QList<NextQuizData> _answers;
    QHash<qint64, qsizetype> _indexById;
};

}  // namespace models
