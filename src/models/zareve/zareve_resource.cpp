#include "models/zareve/zareve_resource.h"

#include <cmath>

#include "framework/core/json/format_error.h"
#include "framework/core/json/value_text.h"

namespace models {

namespace {

using framework::Json;
using framework::json::valueText;

QString requiredZareveText(const Json& j, const char* key) {
    const Json& v = framework::json::memberOrNull(j, key);
    if (!v.is_string() || framework::json::utf8Text(v.get<std::string>()).trimmed().isEmpty()) {
        throw framework::FormatError(QStringLiteral("Zareve ") + QLatin1String(key) +
                                     QStringLiteral(" is required"));
    }
    return framework::json::utf8Text(v.get<std::string>());
}

QList<QString> zareveTextList(const Json& v) {
    QList<QString> out;
    if (!v.is_array()) return out;
    for (const Json& e : v) out.append(valueText(e));
    return out;
}

qint64 zareveVersion(const Json& v) {
    if (v.is_null()) return 1;
    if (v.is_number()) {
        const double whole = std::trunc(v.get<double>());
        if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<qint64>();
        if (std::isfinite(whole) && std::fabs(whole) < 9.2e18) return static_cast<qint64>(whole);
        return 1;
    }
    bool ok = false;
    const qint64 n = valueText(v).toLongLong(&ok);
    return ok ? n : 1;
}

ZareveResourceLifecycleStatus lifecycleOf(const QString& text) {
    if (text == u"draft") return ZareveResourceLifecycleStatus::draft;
    if (text == u"published") return ZareveResourceLifecycleStatus::published;
    if (text == u"archived") return ZareveResourceLifecycleStatus::archived;
    return ZareveResourceLifecycleStatus::unknown;
}

ZareveReviewStatus reviewOf(const QString& text) {
    if (text == u"pending") return ZareveReviewStatus::pending;
    if (text == u"approved") return ZareveReviewStatus::approved;
    if (text == u"rejected") return ZareveReviewStatus::rejected;
    return ZareveReviewStatus::unknown;
}

}  // namespace

QString zareveLifecycleStatusName(ZareveResourceLifecycleStatus status) {
    switch (status) {
        case ZareveResourceLifecycleStatus::draft:
            return QStringLiteral("draft");
        case ZareveResourceLifecycleStatus::published:
            return QStringLiteral("published");
        case ZareveResourceLifecycleStatus::archived:
            return QStringLiteral("archived");
        case ZareveResourceLifecycleStatus::unknown:
            return QStringLiteral("unknown");
    }
    return {};
}

QString zareveReviewStatusName(ZareveReviewStatus status) {
    switch (status) {
        case ZareveReviewStatus::pending:
            return QStringLiteral("pending");
        case ZareveReviewStatus::approved:
            return QStringLiteral("approved");
        case ZareveReviewStatus::rejected:
            return QStringLiteral("rejected");
        case ZareveReviewStatus::unknown:
            return QStringLiteral("unknown");
    }
    return {};
}

ZareveEvidenceSource ZareveEvidenceSource::fromJson(const Json& j) {
    ZareveEvidenceSource source;
    const Json& type = framework::json::memberOrNull(j, "type");
    const Json& title = framework::json::memberOrNull(j, "title");
    const Json& locator = framework::json::memberOrNull(j, "locator");
    if (!type.is_null()) source.type = valueText(type);
    if (!title.is_null()) source.title = valueText(title);
    if (!locator.is_null()) source.locator = valueText(locator);
    return source;
}

Json ZareveEvidenceSource::toJson() const {
    Json j{{"type", type}, {"title", title}};
    if (locator) j["locator"] = *locator;
    return j;
}

ZareveResource ZareveResource::fromJson(const Json& input) {
    if (!input.is_object())
        throw framework::FormatError(QStringLiteral("Zareve resource must be an object"));
    const Json& j = input;
    ZareveResource r;
    r.resourceId = requiredZareveText(j, "resourceId");
    r.name = requiredZareveText(j, "name");
    r.updatedAt = requiredZareveText(j, "updatedAt");
    const Json& type = framework::json::memberOrNull(j, "resourceType");
    r.resourceType = zareveResourceTypeFromWireValue(
        type.is_null() ? std::nullopt : std::optional(valueText(type)));
    if (const Json& subtype = framework::json::memberOrNull(j, "resourceSubtype");
        !subtype.is_null()) {
        r.resourceSubtype = valueText(subtype);
    }
    r.aliases = zareveTextList(framework::json::memberOrNull(j, "aliases"));
    r.tags = zareveTextList(framework::json::memberOrNull(j, "tags"));
    if (const Json& scope = framework::json::memberOrNull(j, "scope"); scope.is_object())
        r.scope = scope;
    if (const Json& payload = framework::json::memberOrNull(j, "payload"); payload.is_object())
        r.payload = payload;
    if (const Json& evidence = framework::json::memberOrNull(j, "evidence"); evidence.is_array()) {
        for (const Json& e : evidence) {
            if (e.is_object()) r.evidence.append(ZareveEvidenceSource::fromJson(e));
        }
    }
    r.resourceVersion = zareveVersion(framework::json::memberOrNull(j, "resourceVersion"));
    const Json& lifecycle = framework::json::memberOrNull(j, "lifecycleStatus");
    r.lifecycleStatus = lifecycleOf(
        valueText(lifecycle.is_null() ? framework::json::memberOrNull(j, "status") : lifecycle));
    r.reviewStatus = reviewOf(valueText(framework::json::memberOrNull(j, "reviewStatus")));
    return r;
}

Json ZareveResource::toJson() const {
    Json j{{"resourceId", resourceId}, {"resourceType", zareveResourceTypeWireValue(resourceType)}};
    if (resourceSubtype) j["resourceSubtype"] = *resourceSubtype;
    j["name"] = name;
    j["aliases"] = aliases;
    j["tags"] = tags;
    j["scope"] = scope;
    j["payload"] = payload;
    Json sources = Json::array();
    for (const ZareveEvidenceSource& e : evidence) sources.push_back(e.toJson());
    j["evidence"] = std::move(sources);
    j["resourceVersion"] = resourceVersion;
    j["lifecycleStatus"] = zareveLifecycleStatusName(lifecycleStatus);
    j["reviewStatus"] = zareveReviewStatusName(reviewStatus);
    j["updatedAt"] = updatedAt;
    return j;
}

}  // namespace models
