#include "agent/dataset/scripts/dataset_random.h"

#include <QRandomGenerator>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace agent {

models::DatasetRows randomDatasetRows(const models::DatasetRows& rows, qint64 count) {
    if (count <= 0 || count >= rows.size()) return rows;
    // A partial Fisher-Yates shuffle: each draw takes one of the rows not yet drawn, so a count
    // close to the whole list costs one pass instead of ever more repeated draws.
    std::vector<qsizetype> order(static_cast<size_t>(rows.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    QRandomGenerator random(QRandomGenerator::global()->generate());
    models::DatasetRows picked;
    picked.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto j = static_cast<qsizetype>(
            random.bounded(static_cast<qint64>(i), static_cast<qint64>(rows.size())));
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        picked.append(rows[order[static_cast<size_t>(i)]]);
    }
    return picked;
}

}  // namespace agent
