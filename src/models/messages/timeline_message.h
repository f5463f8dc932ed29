#pragma once

#include <QList>

#include "models/messages/message_body.h"
#include "models/nodes/extract_item_data.h"

namespace models {

// A timeline of extracted items (type 538). Never decoded from a frame; made locally.
class TimelineMessage final : public MessageBody {
public:
    TimelineMessage() : MessageBody(538) {}

    QList<ExtractItemData> items;

    // The header keys author, timestamp, id and type; the items have no JSON form.
    framework::Json toJson() const override;
};

}  // namespace models
