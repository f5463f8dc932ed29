#pragma once

#include "models/nodes/base_node_data.h"
#include "models/nodes/range_item_data.h"

namespace models {

// A timed mental-arithmetic drill (212): operands drawn from `left` and `right`, `operator`
// (member operatorType) 1 "+", 2 "-", 3 "×", 4 "÷"; `totalTimer` problems within `totalSeconds`,
// `perSeconds` each. Reads and writes `marks`.
class ArithmeticNodeData final : public NodeDataOf<ArithmeticNodeData> {
public:
    RangeItemData left;
    RangeItemData right;
    qint64 operatorType = 0;
    qint64 totalTimer = 0;
    qint64 totalSeconds = 0;
    qint64 perSeconds = 0;

    static ArithmeticNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
