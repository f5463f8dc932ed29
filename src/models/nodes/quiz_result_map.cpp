#include "models/nodes/quiz_result_map.h"

namespace models {

QList<NextQuizData>& QuizResultMap::operator[](const QString& dimId) {
    for (Entry& entry : _entries) {
        if (entry.first == dimId) return entry.second;
    }
    _entries.append({dimId, {}});
    return _entries.last().second;
}

const QList<NextQuizData>* QuizResultMap::find(const QString& dimId) const {
    for (const Entry& entry : _entries) {
        if (entry.first == dimId) return &entry.second;
    }
    return nullptr;
}

framework::Json QuizResultMap::toJson() const {
    framework::Json out = framework::Json::object();
    for (const Entry& entry : _entries) {
        framework::Json answers = framework::Json::array();
        for (const NextQuizData& answer : entry.second) answers.push_back(answer.toJson());
        out[entry.first.toStdString()] = std::move(answers);
    }
    return out;
}

}  // namespace models
