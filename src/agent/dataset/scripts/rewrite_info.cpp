#include "agent/dataset/scripts/rewrite_info.h"

namespace agent {

QList<RewriteInfo> rewriteEntriesFor(qint64 dataType) {
    if (dataType != models::EmbeddingChunk::kType) return {};
    return {RewriteInfo{QStringLiteral("来源"), QStringLiteral("source"), QString(), true}};
}

void applyRewrite(const QList<RewriteInfo>& entries, const models::DatasetRows& rows) {
    for (const auto& row : rows) {
        auto* chunk = dynamic_cast<models::EmbeddingChunk*>(row.get());
        if (!chunk) continue;
        for (const RewriteInfo& entry : entries) {
            if (entry.value.isEmpty() || entry.key != QLatin1String("source")) continue;
            if (entry.all || chunk->source.isEmpty()) chunk->source = entry.value;
        }
    }
}

}  // namespace agent
