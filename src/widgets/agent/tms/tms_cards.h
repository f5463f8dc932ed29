#pragma once

#include <QWidget>

#include "models/agent/tms/tms_operation.h"
#include "models/agent/tms/tms_solution.h"
#include "widgets/agent/common/agent_card.h"
#include "widgets/agent/common/record_table.h"

namespace widgets {

// The sixteen row labels of the TMS scheme table.
class TmsSolutionHeader : public RecordTableHeader {
    Q_OBJECT
public:
    explicit TmsSolutionHeader(QWidget* parent = nullptr);
    static const QList<RecordTableRow>& rows();
};

// One scheme's column: the goal unchanged, the other values by the empty-value rule.
class TmsSolutionCard : public RecordTableColumn {
    Q_OBJECT
public:
    TmsSolutionCard(const models::TmsSolution& record, double width, QWidget* parent = nullptr);
};

// One operating procedure: "操作说明", "操作步骤" with a checked line per step, "注意事项".
class TmsOperationCard : public AgentCard<models::TmsOperation> {
public:
    explicit TmsOperationCard(models::TmsOperation record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

}  // namespace widgets
