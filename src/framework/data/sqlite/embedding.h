#pragma once

#include <QByteArray>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/data/sqlite/sqlite_row.h"

namespace framework {

// One item's embedding as stored locally (a row of embedding_v2): the item id, the embedding
// type and the vector, stored as its float32 components. The row's item-set id is checked, not
// kept.
struct Embedding {
    std::optional<qint64> id;
    std::optional<qint64> type;
    std::vector<float> vector;

    // Throws RowTypeError for a vector that is no blob of whole float32 components.
    static Embedding fromMap(const SqliteRow& row);

    bool operator==(const Embedding&) const = default;
};

// The stored form of a vector: its components as float32, little-endian, in order.
QByteArray embeddingBlob(const std::vector<float>& vector);
// The components of a vector stored before as a JSON array of numbers; elements that are no
// numbers are skipped, and any other text gives none.
std::vector<float> embeddingFromJsonText(std::string_view text);

}  // namespace framework
