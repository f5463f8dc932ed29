#pragma once

#include "models/dataset/dataset_message.h"

namespace agent {

// `count` distinct rows drawn uniformly, in the order drawn; all rows in their order when
// `count` is 0 or less or not less than the number of rows.
models::DatasetRows randomDatasetRows(const models::DatasetRows& rows, qint64 count);

}  // namespace agent
