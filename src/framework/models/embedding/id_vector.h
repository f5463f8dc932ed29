#pragma once

#include <QtGlobal>

namespace framework {

// One ranked match of a similarity search: the item id and its cosine similarity.
struct IdVector {
    qint64 id = -1;
    double score = 0;

    bool operator==(const IdVector&) const = default;
};

}  // namespace framework
