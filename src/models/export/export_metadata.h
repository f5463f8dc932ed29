#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/export/table_records.h"
#include "models/nodes/category_item_data.h"

namespace models {

// A question reference of the export metadata (not the questionnaire's own question record,
// QuizQuestionData).
struct ExportQuizQuestion {
    qint64 nodeId = 0;
    QString text;

    static ExportQuizQuestion fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ExportQuizQuestion&) const = default;
};

// A data-entry form that can be exported, with its fields. Every key is required.
struct FormMetadata {
    qint64 jsonId = -1;
    QString text;
    QList<CategoryItemData> categories;

    static FormMetadata fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const FormMetadata&) const = default;
};

// A scoring dimension of a questionnaire that can be exported.
struct DimSettleBaseItemData {
    QString dimId;
    QString text;

    static DimSettleBaseItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DimSettleBaseItemData&) const = default;
};

// A questionnaire that can be exported, with its questions and dimensions.
struct QuizMetadata {
    qint64 jsonId = -1;
    QString text;
    QList<ExportQuizQuestion> quizList;
    QList<DimSettleBaseItemData> dimList;

    static QuizMetadata fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const QuizMetadata&) const = default;
};

// A data type of an export (a device-health type or a hospital record type) and its columns.
struct DataTypeMetadataVO {
    qint64 type = 0;
    QString name;
    QList<TableHeader> headers;

    static DataTypeMetadataVO fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DataTypeMetadataVO&) const = default;
};

}  // namespace models
