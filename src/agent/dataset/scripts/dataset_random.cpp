#include "agent/dataset/scripts/dataset_random.h"

#include <QRandomGenerator>
#include <cstdint>
#include <numeric>
#include <utility>

namespace agent {

std::vector<qsizetype> randomDatasetOrder(qsizetype size, qint64 count) {
    std::vector<qsizetype> order(static_cast<size_t>(std::max<qsizetype>(size, 0)));
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (count <= 0 || count >= size) return order;
    // A partial Fisher-Yates shuffle: each draw takes one of the positions not yet drawn, so a
    // count close to the whole list costs one pass instead of ever more repeated draws.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype left = size - i;
        const auto j =
            i + (left <= qsizetype(UINT32_MAX) ? qsizetype(random.bounded(quint32(left)))
                                               : qsizetype(random.bounded(qint64(left))));
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
    order.resize(static_cast<size_t>(count));
    return order;
}

}  // namespace agent
