#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/zareve/zareve_resource_type.h"

namespace models {

enum class ZareveResourceLifecycleStatus { draft, published, archived, unknown };
enum class ZareveReviewStatus { pending, approved, rejected, unknown };

QString zareveLifecycleStatusName(ZareveResourceLifecycleStatus status);
QString zareveReviewStatusName(ZareveReviewStatus status);

// A source backing a practice resource.
struct ZareveEvidenceSource {
    QString type;
    QString title;
    std::optional<QString> locator;

    static ZareveEvidenceSource fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ZareveEvidenceSource&) const = default;
};

// One server-side practice resource.
struct ZareveResource {
    QString resourceId;
    ZareveResourceType resourceType = ZareveResourceType::unknown;
    std::optional<QString> resourceSubtype;
    QString name;
    QList<QString> aliases;
    QList<QString> tags;
    framework::Json scope = framework::Json::object();
    framework::Json payload = framework::Json::object();
    QList<ZareveEvidenceSource> evidence;
    qint64 resourceVersion = 1;
    ZareveResourceLifecycleStatus lifecycleStatus = ZareveResourceLifecycleStatus::unknown;
    ZareveReviewStatus reviewStatus = ZareveReviewStatus::unknown;
    QString updatedAt;

    // Throws framework::FormatError "Zareve <key> is required" when resourceId, name or updatedAt
    // (in this order) is not a text with non-blank content; everything else is read tolerantly.
    static ZareveResource fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ZareveResource&) const = default;
};

}  // namespace models
