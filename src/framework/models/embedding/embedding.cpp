#include "framework/models/embedding/embedding.h"

namespace framework {

Embedding Embedding::fromMap(const SqliteRow& row) {
    row::optInt(row, QStringLiteral("dataId"));
    Embedding e;
    e.id = row::optInt(row, QStringLiteral("id"));
    e.type = row::optInt(row, QStringLiteral("type"));
    e.embedding = row::optText(row, QStringLiteral("embedding"));
    return e;
}

}  // namespace framework
