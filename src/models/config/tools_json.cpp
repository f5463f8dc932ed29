#include "models/config/tools_json.h"

#include <cmath>
#include <limits>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;
using framework::Json;

namespace {

std::optional<qint64> nullableInt(const Json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() &&
            v.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return v.get<qint64>();
    }
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        // Outside the 64-bit range (and NaN) the number names no integer.
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) return std::nullopt;
        return qint64(d);
    }
    if (v.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(v.get<std::string>()).toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

[[noreturn]] void missing(const char* key) {
    throw framework::FormatError(QStringLiteral("Missing or invalid ") + QLatin1String(key));
}

struct RequiredInt {
    const char* key;
    qint64 operator()(const Json& v) const {
        const std::optional<qint64> n = nullableInt(v);
        if (!n) missing(key);
        return *n;
    }
};

struct OptionalInt {
    std::optional<qint64> operator()(const Json& v) const { return nullableInt(v); }
};

struct RequiredString {
    const char* key;
    QString operator()(const Json& v) const {
        if (!v.is_string()) missing(key);
        return framework::json::utf8Text(v.get<std::string>());
    }
};

struct OptionalString {
    std::optional<QString> operator()(const Json& v) const {
        if (!v.is_string()) return std::nullopt;
        return framework::json::utf8Text(v.get<std::string>());
    }
};

template <class R>
constexpr auto requiredInt(const char* key, qint64 R::*member) {
    return json::readWith(key, member, RequiredInt{key});
}
template <class R>
constexpr auto optionalInt(const char* key, std::optional<qint64> R::*member) {
    return json::readWith(key, member, OptionalInt{});
}
template <class R>
constexpr auto requiredString(const char* key, QString R::*member) {
    return json::readWith(key, member, RequiredString{key});
}
template <class R>
constexpr auto optionalString(const char* key, std::optional<QString> R::*member) {
    return json::readWith(key, member, OptionalString{});
}

const Json& objectOf(const Json& j, const char* record) {
    if (!j.is_object()) {
        throw framework::FormatError(QLatin1String(record) + QStringLiteral(" must be an object"));
    }
    return j;
}

constexpr auto kToolsJsonIdRequestFields = json::fields<ToolsJsonIdRequest>(
    "ToolsJsonIdRequest", json::field("toolsJsonId", &ToolsJsonIdRequest::toolsJsonId));

constexpr auto kForkToolsJsonRequestFields =
    json::fields<ForkToolsJsonRequest>(
        "ForkToolsJsonRequest", json::field("toolsJsonId", &ForkToolsJsonRequest::toolsJsonId),
        json::field("userId", &ForkToolsJsonRequest::userId),
        json::field("twinId", &ForkToolsJsonRequest::twinId),
        json::field("clientRequestId", &ForkToolsJsonRequest::clientRequestId))
        .omitNulls();

constexpr auto kCreateToolsJsonRequestFields =
    json::fields<CreateToolsJsonRequest>(
        "CreateToolsJsonRequest", json::field("name", &CreateToolsJsonRequest::name),
        json::field("json", &CreateToolsJsonRequest::json),
        json::field("subName", &CreateToolsJsonRequest::subName),
        json::field("intro", &CreateToolsJsonRequest::intro),
        json::field("language", &CreateToolsJsonRequest::language),
        json::field("minutes", &CreateToolsJsonRequest::minutes),
        json::field("img", &CreateToolsJsonRequest::img),
        json::field("userId", &CreateToolsJsonRequest::userId),
        json::field("twinId", &CreateToolsJsonRequest::twinId),
        json::field("clientRequestId", &CreateToolsJsonRequest::clientRequestId))
        .omitNulls();

constexpr auto kUpdateToolsJsonRequestFields =
    json::fields<UpdateToolsJsonRequest>(
        "UpdateToolsJsonRequest", json::field("toolsJsonId", &UpdateToolsJsonRequest::toolsJsonId),
        json::field("name", &UpdateToolsJsonRequest::name),
        json::field("subName", &UpdateToolsJsonRequest::subName),
        json::field("intro", &UpdateToolsJsonRequest::intro),
        json::field("language", &UpdateToolsJsonRequest::language),
        json::field("minutes", &UpdateToolsJsonRequest::minutes),
        json::field("img", &UpdateToolsJsonRequest::img),
        json::field("json", &UpdateToolsJsonRequest::json),
        json::field("userId", &UpdateToolsJsonRequest::userId),
        json::field("twinId", &UpdateToolsJsonRequest::twinId),
        json::field("expectedUpdateTime", &UpdateToolsJsonRequest::expectedUpdateTime),
        json::field("clientRequestId", &UpdateToolsJsonRequest::clientRequestId))
        .omitNulls();

constexpr auto kQueryMyToolsJsonRequestFields =
    json::fields<QueryMyToolsJsonRequest>(
        "QueryMyToolsJsonRequest", json::field("pageNo", &QueryMyToolsJsonRequest::pageNo),
        json::field("pageSize", &QueryMyToolsJsonRequest::pageSize),
        json::field("keyword", &QueryMyToolsJsonRequest::keyword),
        json::field("statuses", &QueryMyToolsJsonRequest::statuses),
        json::field("updatedAfter", &QueryMyToolsJsonRequest::updatedAfter),
        json::field("userId", &QueryMyToolsJsonRequest::userId),
        json::field("twinId", &QueryMyToolsJsonRequest::twinId))
        .omitNulls();

constexpr auto kSubmitToolsJsonReviewRequestFields =
    json::fields<SubmitToolsJsonReviewRequest>(
        "SubmitToolsJsonReviewRequest",
        json::field("toolsJsonId", &SubmitToolsJsonReviewRequest::toolsJsonId),
        json::field("clientRequestId", &SubmitToolsJsonReviewRequest::clientRequestId))
        .omitNulls();

constexpr auto kToolsJsonSummaryFields =
    json::fields<ToolsJsonSummary>("ToolsJsonSummary", requiredInt("id", &ToolsJsonSummary::id),
                                   requiredString("name", &ToolsJsonSummary::name),
                                   optionalString("subName", &ToolsJsonSummary::subName),
                                   optionalString("intro", &ToolsJsonSummary::intro),
                                   requiredInt("status", &ToolsJsonSummary::status),
                                   requiredInt("authorId", &ToolsJsonSummary::authorId),
                                   optionalInt("userId", &ToolsJsonSummary::userId),
                                   optionalInt("twinId", &ToolsJsonSummary::twinId),
                                   optionalInt("minutes", &ToolsJsonSummary::minutes),
                                   optionalString("img", &ToolsJsonSummary::img),
                                   optionalInt("language", &ToolsJsonSummary::language),
                                   requiredInt("updateTime", &ToolsJsonSummary::updateTime),
                                   requiredInt("createTime", &ToolsJsonSummary::createTime));

constexpr auto kToolsJsonDetailFields =
    json::fields<ToolsJsonDetail>("ToolsJsonDetail", requiredString("json", &ToolsJsonDetail::json),
                                  optionalInt("toolsConfigId", &ToolsJsonDetail::toolsConfigId));

constexpr auto kDraftReceiptFields = json::fields<DraftReceipt>(
    "DraftReceipt", requiredInt("toolsJsonId", &DraftReceipt::toolsJsonId),
    requiredInt("status", &DraftReceipt::status),
    requiredInt("updateTime", &DraftReceipt::updateTime),
    requiredInt("acceptedAt", &DraftReceipt::acceptedAt));

constexpr auto kReviewSubmissionReceiptFields = json::fields<ReviewSubmissionReceipt>(
    "ReviewSubmissionReceipt", requiredInt("toolsJsonId", &ReviewSubmissionReceipt::toolsJsonId),
    requiredInt("status", &ReviewSubmissionReceipt::status),
    requiredInt("acceptedAt", &ReviewSubmissionReceipt::acceptedAt));

}  // namespace

Json ToolsJsonIdRequest::toJson() const { return kToolsJsonIdRequestFields.encode(*this); }
Json ForkToolsJsonRequest::toJson() const { return kForkToolsJsonRequestFields.encode(*this); }
Json CreateToolsJsonRequest::toJson() const { return kCreateToolsJsonRequestFields.encode(*this); }
Json UpdateToolsJsonRequest::toJson() const { return kUpdateToolsJsonRequestFields.encode(*this); }
Json QueryMyToolsJsonRequest::toJson() const {
    return kQueryMyToolsJsonRequestFields.encode(*this);
}
Json SubmitToolsJsonReviewRequest::toJson() const {
    return kSubmitToolsJsonReviewRequestFields.encode(*this);
}

ToolsJsonSummary ToolsJsonSummary::fromJson(const Json& j) {
    return kToolsJsonSummaryFields.decode(objectOf(j, "ToolsJsonSummary"));
}

ToolsJsonDetail ToolsJsonDetail::fromJson(const Json& j) {
    ToolsJsonDetail detail;
    kToolsJsonSummaryFields.decodeInto(objectOf(j, "ToolsJsonDetail"), detail);
    kToolsJsonDetailFields.decodeInto(j, detail);
    return detail;
}

DraftReceipt DraftReceipt::fromJson(const Json& j) {
    return kDraftReceiptFields.decode(objectOf(j, "DraftReceipt"));
}

ReviewSubmissionReceipt ReviewSubmissionReceipt::fromJson(const Json& j) {
    return kReviewSubmissionReceiptFields.decode(objectOf(j, "ReviewSubmissionReceipt"));
}

}  // namespace models
