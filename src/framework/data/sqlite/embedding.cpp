#include "framework/data/sqlite/embedding.h"

#include <simdjson.h>

#include <cstring>

namespace framework {

// The blob is the components' bytes as they lie in memory.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "stored vectors are little-endian float32");

Embedding Embedding::fromMap(const SqliteRow& row) {
    row::optInt(row, QStringLiteral("dataId"));
    Embedding e;
    e.id = row::optInt(row, QStringLiteral("id"));
    e.type = row::optInt(row, QStringLiteral("type"));
    const QString column = QStringLiteral("vector");
    const QByteArray blob = row::optBlob(row, column).value_or(QByteArray());
    if (blob.size() % qsizetype(sizeof(float)) != 0) throw RowTypeError(column);
    e.vector.resize(size_t(blob.size()) / sizeof(float));
    if (!blob.isEmpty()) std::memcpy(e.vector.data(), blob.constData(), size_t(blob.size()));
    return e;
}

QByteArray embeddingBlob(const std::vector<float>& vector) {
    return QByteArray(reinterpret_cast<const char*>(vector.data()),
                      qsizetype(vector.size() * sizeof(float)));
}

std::vector<float> embeddingFromJsonText(std::string_view text) {
    simdjson::dom::parser parser;
    simdjson::dom::array array;
    std::vector<float> out;
    // simdjson would copy from the null pointer an empty view may hold.
    if (text.empty() || parser.parse(text.data(), text.size()).get(array)) return out;
    for (const simdjson::dom::element element : array) {
        double value = 0;
        // An integer element reads as a double too.
        if (element.is_number() && !element.get(value)) out.push_back(float(value));
    }
    return out;
}

}  // namespace framework
