#pragma once

#include <QList>

#include "models/messages/message_body.h"
#include "models/nodes/mark_item_node_data.h"
#include "models/nodes/settle_node_data.h"

namespace models {

// The psychological report card (type 531) with the marks collected while the flow ran.
class PsyReportMessage final : public MessageBody {
public:
    PsyReportMessage() : MessageBody(531) {}

    PsyReportNodeData info;
    QList<MarkItemNodeData> marks;

    framework::Json toJson() const override;
};

}  // namespace models
