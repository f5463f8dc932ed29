#include "agent/dataset/scripts/dataset_random.h"

#include <QRandomGenerator>
#include <vector>

namespace agent {

models::DatasetRows randomDatasetRows(const models::DatasetRows& rows, qint64 count) {
    if (count <= 0 || count >= rows.size()) return rows;
    std::vector<bool> drawn(static_cast<size_t>(rows.size()), false);
    models::DatasetRows picked;
    picked.reserve(count);
    while (picked.size() < count) {
        const auto index = static_cast<qsizetype>(
            QRandomGenerator::global()->bounded(static_cast<qint64>(rows.size())));
        if (drawn[static_cast<size_t>(index)]) continue;
        drawn[static_cast<size_t>(index)] = true;
        picked.append(rows[index]);
    }
    return picked;
}

}  // namespace agent
