#pragma once

#include <QWidget>

#include "models/agent/mdt/mdt_expert_speak.h"
#include "models/agent/mdt/mdt_report_detail.h"
#include "widgets/agent/common/agent_card.h"

namespace widgets {

// One expert's statement: "观点" with starred points, "建议" with suggestions, the tags.
class MdtExpertSpeakCard : public AgentCard<models::MdtExpertSpeak> {
public:
    explicit MdtExpertSpeakCard(models::MdtExpertSpeak record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

// The MDT report: base information, history blocks, the expert reports (copyable) and the
// summary (copyable). Absent or empty texts leave their block out; nothing shows "-".
class MdtReportDetailCard : public AgentCard<models::MdtReportDetail> {
public:
    MdtReportDetailCard(models::MdtReportDetail record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

}  // namespace widgets
