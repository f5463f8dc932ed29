#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/models/lobby/option_item.h"
#include "models/messages/message_body.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/dim_settle_quiz_item_data.h"
#include "models/nodes/mark_item_node_data.h"
#include "models/nodes/settle_node_data.h"

namespace models {

// The psychological report card (type 531) with the marks collected while the flow ran.
class PsyReportMessage final : public MessageBody {
public:
    PsyReportMessage() : MessageBody(531) {}

    PsyReportNodeData info;
    QList<MarkItemNodeData> marks;

    static PsyReportMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The scores per dimension of the conversation view; it travels as 202, the class default is
// 123.
class DimsReportMessage final : public MessageBody {
public:
    DimsReportMessage() : MessageBody(123) {}

    qint64 jsonId = 0;
    QList<DimSettleQuizItemData> dims;
    bool showScoreBar = false;
    std::optional<QString> img;
    std::optional<QList<framework::OptionItem>> options;

    static DimsReportMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The test report card (type 213).
class TestReportMessage final : public MessageBody {
public:
    TestReportMessage() : MessageBody(213) {}

    qint64 jsonId = 0;
    qint64 average = 0;
    QString img;
    QList<DimSettleQuizItemData> dims;

    static TestReportMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The summary of a conversation's categories (type 123): `info` is any flow node record, and
// `categories` JSON text of a list of categories, which the readers decode themselves.
class SummaryMessage final : public MessageBody {
public:
    SummaryMessage() : MessageBody(123) {}

    NodeRecord info;
    QString categories;
    QList<framework::OptionItem> options;

    static SummaryMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
