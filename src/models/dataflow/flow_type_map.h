#pragma once

#include <QtGlobal>

namespace models {

// Library entries are typed by table type, attached resources by flow type. Both directions
// answer 0 for a type that has no counterpart; the mapping is not symmetric (table types 25,
// 26 and 41-47 all give flow type 39, which gives 25 back; 29 gives 1, which gives 0).
qint64 flowTypeOfTableType(qint64 tableType);
qint64 tableTypeOfFlowType(qint64 flowType);

}  // namespace models
