#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// Request bodies of the tools-JSON drafts. toJson writes the keys in a fixed order and leaves
// out every key the caller gave no value.
struct ToolsJsonIdRequest {
    qint64 toolsJsonId = 0;

    framework::Json toJson() const;
};

struct ForkToolsJsonRequest {
    qint64 toolsJsonId = 0;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    std::optional<QString> clientRequestId;

    framework::Json toJson() const;
};

struct CreateToolsJsonRequest {
    std::optional<QString> name;
    std::optional<QString> json;  // the document as JSON text
    std::optional<QString> subName;
    std::optional<QString> intro;
    std::optional<qint64> language;
    std::optional<qint64> minutes;
    std::optional<QString> img;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    std::optional<QString> clientRequestId;

    framework::Json toJson() const;
};

struct UpdateToolsJsonRequest {
    qint64 toolsJsonId = 0;
    std::optional<QString> name;
    std::optional<QString> subName;
    std::optional<QString> intro;
    std::optional<qint64> language;
    std::optional<qint64> minutes;
    std::optional<QString> img;
    std::optional<QString> json;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    qint64 expectedUpdateTime = 0;  // the updateTime this change is meant for
    std::optional<QString> clientRequestId;

    framework::Json toJson() const;
};

struct QueryMyToolsJsonRequest {
    qint64 pageNo = 1;
    qint64 pageSize = 50;
    std::optional<QString> keyword;
    std::optional<QList<qint64>> statuses;
    std::optional<qint64> updatedAfter;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;

    framework::Json toJson() const;
};

struct SubmitToolsJsonReviewRequest {
    qint64 toolsJsonId = 0;
    std::optional<QString> clientRequestId;

    framework::Json toJson() const;
};

// Reply records. Integers are read leniently: a number truncated, a text parsed as an integer;
// anything else counts as absent. A required key that counts as absent, or a required text that
// is no text, throws framework::FormatError "Missing or invalid <key>".
struct ToolsJsonSummary {
    qint64 id = 0;
    QString name;
    std::optional<QString> subName;
    std::optional<QString> intro;
    qint64 status = 0;  // 2 editable draft, 1 and 3 read-only
    qint64 authorId = 0;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    std::optional<qint64> minutes;
    std::optional<QString> img;
    std::optional<qint64> language;
    qint64 updateTime = 0;
    qint64 createTime = 0;

    // Throws framework::FormatError, also when `j` is no object.
    static ToolsJsonSummary fromJson(const framework::Json& j);
    bool operator==(const ToolsJsonSummary&) const = default;
};

struct ToolsJsonDetail : ToolsJsonSummary {
    QString json;  // the document as JSON text
    std::optional<qint64> toolsConfigId;

    static ToolsJsonDetail fromJson(const framework::Json& j);
    bool operator==(const ToolsJsonDetail&) const = default;
};

// The answer to a fork, create or update; `updateTime` goes with the next update.
struct DraftReceipt {
    qint64 toolsJsonId = 0;
    qint64 status = 0;
    qint64 updateTime = 0;
    qint64 acceptedAt = 0;

    static DraftReceipt fromJson(const framework::Json& j);
    bool operator==(const DraftReceipt&) const = default;
};

struct ReviewSubmissionReceipt {
    qint64 toolsJsonId = 0;
    qint64 status = 0;
    qint64 acceptedAt = 0;

    static ReviewSubmissionReceipt fromJson(const framework::Json& j);
    bool operator==(const ReviewSubmissionReceipt&) const = default;
};

}  // namespace models
