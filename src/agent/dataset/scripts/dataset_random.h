#pragma once

#include <QtGlobal>
#include <vector>

namespace agent {

// The positions of `count` distinct rows out of `size`, drawn uniformly, in the order drawn;
// every position in order when `count` is 0 or less or not less than `size`.
std::vector<qsizetype> randomDatasetOrder(qsizetype size, qint64 count);

}  // namespace agent
