#pragma once

#include "models/dataset/dataset_message.h"

namespace agent {

// File texts cut into pre-training rows: each non-empty file text is split at the separator
// (typed "\n" means a line feed, "\n\n" two line feeds, anything else the text as typed) and
// every piece whose length (UTF-16 units) lies in [min, max] becomes a row, untrimmed; the file
// text itself and empty ones are dropped; other rows pass through in place.
models::DatasetRows chunkFileTexts(const models::DatasetRows& rows, const QString& separator,
                                   qint64 min, qint64 max);

}  // namespace agent
