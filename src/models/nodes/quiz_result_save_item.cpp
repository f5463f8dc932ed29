#include "models/nodes/quiz_result_save_item.h"

#include <QStringList>

namespace models {

QString QuizResultSaveItem::toString() const {
    QStringList dims;
    for (const QuizExplainItemData& result : results) {
        dims.append(framework::json::dump(result.toJson()));
    }
    return QStringLiteral("QuizResultSaveItem{scores: ") + scores.toString() +
           QStringLiteral(", results: [") + dims.join(u", ") + QStringLiteral("]}");
}

}  // namespace models
