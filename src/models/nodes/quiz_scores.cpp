#include "models/nodes/quiz_scores.h"

#include <QStringList>

#include "framework/core/json/json.h"

namespace models {

bool QuizScores::insert(const NextQuizData& answer) {
    if (contains(answer.nodeId)) return false;
    _indexById.insert(answer.nodeId, _answers.size());
    _answers.append(answer);
    return true;
}

bool QuizScores::remove(qint64 nodeId) {
    const auto it = _indexById.constFind(nodeId);
    if (it == _indexById.constEnd()) return false;
    const qsizetype at = it.value();
    _answers.removeAt(at);
    _indexById.erase(it);
    for (auto& index : _indexById) {
        if (index > at) --index;
    }
    return true;
}

const NextQuizData* QuizScores::find(qint64 nodeId) const {
    const auto it = _indexById.constFind(nodeId);
    return it == _indexById.constEnd() ? nullptr : &_answers.at(it.value());
}

void QuizScores::clear() {
    _answers.clear();
    _indexById.clear();
}

QString QuizScores::toString() const {
    QStringList entries;
    for (const NextQuizData& answer : _answers) {
        entries.append(QString::number(answer.nodeId) + QStringLiteral(": ") +
                       framework::json::dump(answer.toJson()));
    }
    return u'{' + entries.join(u", ") + u'}';
}

}  // namespace models
