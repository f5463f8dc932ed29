#include "models/dataflow/flow_type_map.h"

#include <utility>

namespace models {

namespace {

// (table type, flow type); the first pair of a flow type is its way back.
constexpr std::pair<qint64, qint64> kTableToFlow[] = {
    {3, 4},   {4, 3},   {7, 8},   {10, 7},  {13, 6},  {14, 18}, {21, 34}, {25, 39},
    {26, 39}, {41, 39}, {42, 39}, {43, 39}, {44, 39}, {45, 39}, {46, 39}, {47, 39},
};

}  // namespace

qint64 flowTypeOfTableType(qint64 tableType) {
    if (tableType == 29) return 1;
    for (const auto& [table, flow] : kTableToFlow) {
        if (table == tableType) return flow;
    }
    return 0;
}

qint64 tableTypeOfFlowType(qint64 flowType) {
    for (const auto& [table, flow] : kTableToFlow) {
        if (flow == flowType) return table;
    }
    return 0;
}

}  // namespace models
