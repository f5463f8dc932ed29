#include "models/engine/chat_flow_context.h"

namespace models::engine {

void ChatFlowContext::_init() {
    guidelines = QString();
    index = 0;
    total = 0;
}

bool ChatFlowContext::addScoreItem(const NextQuizData& answer) {
    if (scores.contains(answer.nodeId)) return false;
    indexAdd();
    scores.insert(answer);
    resultMap[answer.dimId].append(answer);
    return true;
}

void ChatFlowContext::indexAdd() {
    if (index < total) ++index;
}

void ChatFlowContext::indexSub() {
    if (index > 0) --index;
}

void ChatFlowContext::progressBack(qint64 nodeId) {
    if (index <= 0) return;
    indexSub();
    for (QuizResultMap::Entry& entry : resultMap.entries()) {
        QList<NextQuizData>& answers = entry.second;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            if (answers[i].nodeId == nodeId) {
                scores.remove(nodeId);
                answers.removeAt(i);
                return;
            }
        }
    }
}

void ChatFlowContext::clear() {
    index = 0;
    results.clear();
    scores.clear();
    resultMap.clear();
}

}  // namespace models::engine
