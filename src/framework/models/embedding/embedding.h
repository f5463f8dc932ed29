#pragma once

#include <QString>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"

namespace framework {

// One item's embedding as stored locally (a row of embedding_v1): the item id, the embedding
// type and the vector as JSON text. The row's item-set id is checked, not kept.
struct Embedding {
    std::optional<qint64> id;
    std::optional<qint64> type;
    std::optional<QString> embedding;

    static Embedding fromMap(const SqliteRow& row);

    bool operator==(const Embedding&) const = default;
};

}  // namespace framework
