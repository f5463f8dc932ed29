#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"
#include "models/agent/agent_schema_map.h"

namespace models {

// A recorded clinical inquiry with its texts and the agent outputs made from it. Required: "id",
// "duration", "createTime", "updateTime", "text". The author is "authorId", else "author_id",
// else -1; "schemas" maps integer keys (decimal text) to agent outputs.
struct ClinicalInquiry : framework::UserData {
    std::optional<qint64> clinicalId;
    std::optional<QString> url;
    std::optional<QString> originalText;
    std::optional<QString> processedText;
    std::optional<QString> note;
    std::optional<QString> logs;
    std::optional<QString> clinicalName;
    std::optional<QString> authorName;
    qint64 duration = 0;
    qint64 updateTime = 0;
    QString detail;
    AgentSchemaMap schemas;

    // Throws JsonTypeError, or JsonFormatError for a schema key that is no integer.
    static ClinicalInquiry fromJson(const framework::Json& j);
    framework::Json toJson() const;

    static constexpr qint64 kTableDataType = 70;
    qint64 tableDataType() const override { return kTableDataType; }
    // The length of the original text, else of the processed text, in UTF-16 units; 0 for none.
    qsizetype length() const;
    bool isNotEmpty() const;
    QColor color() const override;  // purple
    bool operator==(const ClinicalInquiry&) const = default;
};

// A clinical record written by a model. Required: "id", "scope", "createTime", "updateTime",
// "text"; author and schemas as for the inquiry. Its twinId is never read or written.
struct ClinicalRecord : framework::UserData {
    std::optional<qint64> clinicalId;
    std::optional<QString> content;
    std::optional<QString> model;
    qint64 scope = 0;
    qint64 updateTime = 0;
    std::optional<QString> outputSign;
    std::optional<QString> clinicalName;
    std::optional<QString> authorName;
    QString detail;
    AgentSchemaMap schemas;

    static ClinicalRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;

    static constexpr qint64 kTableDataType = 71;
    qint64 tableDataType() const override { return kTableDataType; }
    QColor color() const override;  // purple
    bool operator==(const ClinicalRecord&) const = default;
};

}  // namespace models
