#include "solution/admin/norm_admin_records.h"

#include <cmath>
#include <stdexcept>

#include "framework/core/json/value_text.h"

namespace solution {

namespace {

const Json& memberOf(const Json& map, const char* key) {
    return framework::json::memberOrNull(map, key);
}

QString textOf(const Json& value) { return framework::json::utf8Text(value.get<std::string>()); }

// A required text: present, a text and not blank; held trimmed.
QString jsonRequired(const Json& map, const char* key) {
    const Json& value = memberOf(map, key);
    if (!value.is_string() || textOf(value).trimmed().isEmpty())
        throw framework::FormatError(QLatin1String(key) + QStringLiteral(" is required"));
    return textOf(value).trimmed();
}

std::optional<QString> optionalText(const Json& map, const char* key) {
    const Json& value = memberOf(map, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw framework::JsonTypeError(key, "Expected a text");
    const QString trimmed = textOf(value).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

bool flag(const Json& map, const char* key) {
    const Json& value = memberOf(map, key);
    if (value.is_null()) return false;
    if (!value.is_boolean()) throw framework::JsonTypeError(key, "Expected a boolean");
    return value.get<bool>();
}

std::optional<double> asDouble(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double number = textOf(value).trimmed().toDouble(&ok);
        if (ok) return number;
    }
    return std::nullopt;
}

std::optional<qint64> asInt(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number()) {
        // Truncated; a real beyond the integers has no whole value.
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return std::nullopt;
        return qint64(number);
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 number = textOf(value).trimmed().toLongLong(&ok, 10);
        if (ok) return number;
    }
    return std::nullopt;
}

NumberMap doubleMap(const Json& value) {
    if (value.is_null()) return {};
    if (!value.is_object())
        throw framework::FormatError(QStringLiteral("percentileCutoffs must be a map"));
    NumberMap out;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QString label = framework::json::utf8Text(it.key());
        const std::optional<double> number =
            it->is_number() || it->is_string() ? asDouble(*it) : std::nullopt;
        if (!number)
            throw framework::FormatError(QStringLiteral("Invalid percentile cutoff: ") + label);
        out.append({label, *number});
    }
    return out;
}

const Json& requiredMap(const Json& value, const QString& name) {
    if (!value.is_object()) throw framework::FormatError(name + QStringLiteral(" must be a map"));
    return value;
}

QString requiredArgument(const QString& value, const char* name) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) throw std::invalid_argument(std::string(name) + " must not be blank");
    return trimmed;
}

std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

void putText(Json& body, const char* key, const std::optional<QString>& text) {
    if (text) body[key] = text->toStdString();
}

void putNonBlank(Json& body, const char* key, const std::optional<QString>& text) {
    if (const auto trimmed = trimmedOrNone(text)) body[key] = trimmed->toStdString();
}

// UTC ISO text with milliseconds, or microseconds when the time has them, and "Z".
Json utcText(const QDateTime& time) { return SolutionWire::dateTimeToJson(time); }

}  // namespace

NormAdminRecord NormAdminRecord::fromJson(const Json& j) {
    const Json& map = requiredMap(j, QStringLiteral("NormAdminRecord"));
    NormAdminRecord r;
    r.normId = jsonRequired(map, "normId");
    r.toolId = jsonRequired(map, "toolId");
    r.metricId = jsonRequired(map, "metricId");
    r.version = jsonRequired(map, "version");
    const Json& lifecycle = memberOf(map, "lifecycleStatus");
    const Json& status = lifecycle.is_null() ? memberOf(map, "status") : lifecycle;
    r.lifecycleStatus = SolutionWire::enumeration<NormLifecycleStatus>(status);
    r.ageBand = optionalText(map, "ageBand");
    r.grade = optionalText(map, "grade");
    r.sex = optionalText(map, "sex");
    r.scene = optionalText(map, "scene");
    r.sampleSize = asInt(memberOf(map, "sampleSize"));
    r.mean = asDouble(memberOf(map, "mean"));
    r.standardDeviation = asDouble(memberOf(map, "standardDeviation"));
    r.percentileCutoffs = doubleMap(memberOf(map, "percentileCutoffs"));
    r.riskDirection = optionalText(map, "riskDirection");
    r.validFrom = SolutionWire::dateTimeFromJson(memberOf(map, "validFrom"));
    r.validTo = SolutionWire::dateTimeFromJson(memberOf(map, "validTo"));
    r.source = optionalText(map, "source");
    r.sourceDescription = optionalText(map, "sourceDescription");
    r.changeNote = optionalText(map, "changeNote");
    return r;
}

NormAdminQuery::NormAdminQuery(qint64 page) : current(page) {
    if (current < 1) throw std::invalid_argument("current must be at least 1");
}

Json NormAdminQuery::toJson() const {
    Json body = Json::object();
    body["current"] = current;
    body["size"] = size;
    putNonBlank(body, "toolId", toolId);
    putNonBlank(body, "metricId", metricId);
    putNonBlank(body, "version", version);
    putNonBlank(body, "scene", scene);
    putNonBlank(body, "keyword", keyword);
    if (lifecycleStatus && *lifecycleStatus != NormLifecycleStatus::unknown)
        body["lifecycleStatus"] = toWire(*lifecycleStatus).toStdString();
    return body;
}

Json NormAdminDetailQuery::toJson() const {
    Json body = Json::object();
    body["normId"] = normId.trimmed().toStdString();
    putNonBlank(body, "version", version);
    return body;
}

NormAdminDraftFields::NormAdminDraftFields(Input input) : _values(std::move(input)) {
    _values.toolId = requiredArgument(_values.toolId, "toolId");
    _values.metricId = requiredArgument(_values.metricId, "metricId");
    _values.version = requiredArgument(_values.version, "version");
    for (std::optional<QString>* text :
         {&_values.ageBand, &_values.grade, &_values.sex, &_values.scene, &_values.riskDirection,
          &_values.source, &_values.sourceDescription, &_values.changeNote}) {
        *text = trimmedOrNone(*text);
    }
}

Json NormAdminDraftFields::toJson() const {
    const Input& v = _values;
    Json body = Json::object();
    body["toolId"] = v.toolId.toStdString();
    body["metricId"] = v.metricId.toStdString();
    body["version"] = v.version.toStdString();
    putText(body, "ageBand", v.ageBand);
    putText(body, "grade", v.grade);
    putText(body, "sex", v.sex);
    putText(body, "scene", v.scene);
    putText(body, "riskDirection", v.riskDirection);
    putText(body, "source", v.source);
    putText(body, "sourceDescription", v.sourceDescription);
    putText(body, "changeNote", v.changeNote);
    if (v.sampleSize) body["sampleSize"] = *v.sampleSize;
    if (v.mean) body["mean"] = *v.mean;
    if (v.standardDeviation) body["standardDeviation"] = *v.standardDeviation;
    if (v.percentileCutoffs)
        body["percentileCutoffs"] = SolutionWire::doubleMapToJson(*v.percentileCutoffs);
    if (v.validFrom) body["validFrom"] = utcText(*v.validFrom);
    if (v.validTo) body["validTo"] = utcText(*v.validTo);
    return body;
}

Json UpdateNormAdminRequest::toJson() const {
    Json body = Json::object();
    body["normId"] = normId.toStdString();
    const Json rest = fields.toJson();
    for (auto it = rest.begin(); it != rest.end(); ++it) body[it.key()] = *it;
    return body;
}

PublishNormAdminRequest::PublishNormAdminRequest(QString id, QString v, std::optional<QString> note)
    : normId(requiredArgument(id, "normId")),
      version(requiredArgument(v, "version")),
      changeNote(trimmedOrNone(note)) {}

Json PublishNormAdminRequest::toJson() const {
    Json body = Json::object();
    body["normId"] = normId.toStdString();
    body["version"] = version.toStdString();
    putText(body, "changeNote", changeNote);
    return body;
}

DisableNormAdminRequest::DisableNormAdminRequest(QString id, QString v, QString why)
    : normId(requiredArgument(id, "normId")),
      version(requiredArgument(v, "version")),
      reason(requiredArgument(why, "reason")) {}

Json DisableNormAdminRequest::toJson() const {
    return Json{{"normId", normId.toStdString()},
                {"version", version.toStdString()},
                {"reason", reason.toStdString()}};
}

NormAdminMutationResult NormAdminMutationResult::fromResponse(const Json& reply) {
    const Json& map = requiredMap(reply, QStringLiteral("NormAdminMutationResult response"));
    const Json& data =
        requiredMap(memberOf(map, "data"), QStringLiteral("NormAdminMutationResult.data"));
    NormAdminMutationResult out;
    out.norm = NormAdminRecord::fromJson(
        requiredMap(memberOf(data, "norm"), QStringLiteral("NormAdminMutationResult.norm")));
    out.operation = jsonRequired(data, "operation");
    out.status = jsonRequired(data, "status");
    out.auditId = optionalText(data, "auditId");
    return out;
}

Json ConfigurationCapabilityQuery::toJson() const {
    Json body = Json::object();
    if (projectId) body["projectId"] = *projectId;
    if (groupId) body["groupId"] = *groupId;
    return body;
}

ConfigurationCapability ConfigurationCapability::fromJson(const Json& j) {
    const Json& map = requiredMap(j, QStringLiteral("ConfigurationCapability"));
    ConfigurationCapability c;
    c.module = SolutionWire::enumeration<ConfigurationModule>(memberOf(map, "module"));
    c.canRead = flag(map, "canRead");
    c.canEdit = flag(map, "canEdit");
    c.canPublish = flag(map, "canPublish");
    c.canExport = flag(map, "canExport");
    c.reason = optionalText(map, "reason");
    c.policyVersion = optionalText(map, "policyVersion");
    return c;
}

}  // namespace solution
