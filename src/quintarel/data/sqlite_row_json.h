#pragma once

#include "framework/core/json/json.h"
#include "framework/data/sqlite/sqlite_row.h"

namespace quintarel {

// A selected row as a JSON object of its columns: integers, reals and texts keep their kind,
// SQL NULL becomes null and a blob its bytes read as UTF-8 text.
framework::Json rowToJson(const framework::SqliteRow& row);

}  // namespace quintarel
