#include "agent/dataset/scripts/dataset_text_chunking.h"

#include <QStringList>

namespace agent {

models::DatasetRows chunkFileTexts(const models::DatasetRows& rows, const QString& separator,
                                   qint64 min, qint64 max) {
    QString cut = separator;
    if (separator == QLatin1String("\\n")) {
        cut = QStringLiteral("\n");
    } else if (separator == QLatin1String("\\n\\n")) {
        cut = QStringLiteral("\n\n");
    }
    models::DatasetRows out;
    for (const auto& row : rows) {
        const auto* text = dynamic_cast<const models::FileText*>(row.get());
        if (!text) {
            out.append(row);
            continue;
        }
        if (!text->content || text->content->isEmpty() || cut.isEmpty()) continue;
        for (const QString& piece : text->content->split(cut)) {
            if (piece.size() < min || piece.size() > max) continue;
            auto chunk = std::make_shared<models::PreTrainTextJson>();
            chunk->text = piece;
            out.append(std::move(chunk));
        }
    }
    return out;
}

}  // namespace agent
