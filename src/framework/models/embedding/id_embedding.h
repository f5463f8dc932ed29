#pragma once

#include <QList>
#include <string_view>

#include "framework/core/json/json.h"

namespace framework {

// One item's embedding as the server sends it: {"id", "vector"}.
struct IdEmbedding {
    qint64 id = 0;  // 0 when absent or null
    QList<double> vector;

    static IdEmbedding fromJson(const Json& j);
    Json toJson() const;

    bool operator==(const IdEmbedding&) const = default;
};

// A JSON array of numbers as doubles; integral elements (0, 1) are taken as they are. Throws
// JsonTypeError naming `what` when the value is not an array or an element is not a number.
QList<double> embeddingVectorFromJson(const Json& array, std::string_view what);

}  // namespace framework
