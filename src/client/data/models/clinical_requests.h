#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "framework/core/json/json.h"
#include "framework/models/chat/prompt_item_data.h"

namespace client {

// The request bodies of the record-inquiry, scoring and patient-page operations; each is only
// sent, its JSON form writing every key in the order shown.

// {"size", "current", "sort", "order", "name", "min", "max", "between"}
struct AdsPatientPageQuery {
    qint64 size = 20;
    qint64 current = 1;
    QString sort;
    QString order;
    QString name;
    qint64 min = 0;
    qint64 max = 0;
    QString between = QStringLiteral("score");  // the field min and max bound

    framework::Json toJson() const;
    bool operator==(const AdsPatientPageQuery&) const = default;
};

// {"empi", "jsonId", "flowType", "tableId", "tableType", "tableProp", "dimIndex", "itemIndex",
// "input", "output", "score"}; the score is a real number.
struct DwdManualUpdateRequest {
    QString empi;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;
    qint64 dimIndex = 0;
    qint64 itemIndex = 0;
    QString input;
    QString output;
    double score = 0;

    framework::Json toJson() const;
    bool operator==(const DwdManualUpdateRequest&) const = default;
};

// {"size", "current", "empi", "userId", "jsonId", "flowType", "tableId", "tableType", "status"}
struct DwdRecordInquiryQuery {
    qint64 size = 20;
    qint64 current = 1;
    QString empi;
    qint64 userId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    qint64 status = 1;

    // The first page of a record's stored inquiries of one flow; the rest are the fixed values.
    static DwdRecordInquiryQuery of(QString empi, qint64 flowType, qint64 jsonId, qint64 tableId,
                                    qint64 tableType) {
        return {.empi = std::move(empi),
                .jsonId = jsonId,
                .flowType = flowType,
                .tableId = tableId,
                .tableType = tableType};
    }

    framework::Json toJson() const;
    bool operator==(const DwdRecordInquiryQuery&) const = default;
};

// {"empi", "jsonId", "flowType", "tableId", "tableType", "tableProp", "code", "input",
// "prompts"}; `prompts` are the dialogue's turns, possibly none.
struct DwdRecordInquiryRequest {
    QString empi;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;
    QString code;
    QString input;
    QList<framework::PromptItemData> prompts;

    framework::Json toJson() const;
    bool operator==(const DwdRecordInquiryRequest&) const = default;
};

// {"id", "input", "output"}
struct DwdRecordInquiryUpdateRequest {
    qint64 id = -1;
    QString input;
    QString output;

    framework::Json toJson() const;
    bool operator==(const DwdRecordInquiryUpdateRequest&) const = default;
};

// {"empi", "jsonId", "flowType", "tableId", "tableType", "tableProp"}
struct DwdScoringListRequest {
    QString empi;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;

    framework::Json toJson() const;
    bool operator==(const DwdScoringListRequest&) const = default;
};

}  // namespace client
