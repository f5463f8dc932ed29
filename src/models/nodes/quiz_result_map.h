#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "framework/core/json/json.h"
#include "models/nodes/next_quiz_data.h"

namespace models {

// Answers grouped by dimension id: the dimensions in the order of their first answer, each list
// in answering order. Encodes as an object from dimension id to the list of answers.
class QuizResultMap {
public:
    using Entry = std::pair<QString, QList<NextQuizData>>;

    // The list of `dimId`, added empty at the end when the dimension is new.
    QList<NextQuizData>& operator[](const QString& dimId);
    // The list of `dimId`, or nullptr.
    const QList<NextQuizData>* find(const QString& dimId) const;

    QList<Entry>& entries() { return _entries; }
    const QList<Entry>& entries() const { return _entries; }
    bool isEmpty() const { return _entries.isEmpty(); }
    void clear() { _entries.clear(); }

    framework::Json toJson() const;

private:
    QList<Entry> _entries;
};

}  // namespace models
