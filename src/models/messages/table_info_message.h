#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/messages/message_body.h"
#include "models/nodes/record_item_data.h"

namespace models {

// The questionnaire table a chat room belongs to: type 11 for the card runtime, command 11152
// elsewhere; the class default type is 123. Its ids, with the node id, are the context in which
// a finished questionnaire's report is saved.
class TableInfoMessage final : public MessageBody {
public:
    TableInfoMessage() : MessageBody(123) {}

    QString title;
    qint64 twinId = -1;
    qint64 parentId = -1;
    qint64 groupId = -1;
    qint64 taskId = -1;
    qint64 targetId = -1;

    static TableInfoMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A list of records for the records panel (type 503).
class RecordsMessage final : public MessageBody {
public:
    RecordsMessage() : MessageBody(503) {}

    QList<RecordItemData> records;

    static RecordsMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
