#include "solution/core/solution_wire.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

#include "framework/core/json/json_text_form.h"

namespace solution {

namespace {

using framework::json::textForm;

[[noreturn]] void refuse(const char* prefix, const Json& value) {
    throw framework::FormatError(QString::fromLatin1(prefix) + textForm(value));
}

// Years 1 to 9999, the span ISO-8601 texts write with four digits.
constexpr qint64 kFirstEpochMs = -62135596800000;
constexpr qint64 kLastEpochMs = 253402300799999;

std::optional<QDateTime> inWritableRange(const QDateTime& time, const Json& value) {
    const qint64 ms = time.toMSecsSinceEpoch();
    if (ms < kFirstEpochMs || ms > kLastEpochMs) refuse("Unsupported date-time value: ", value);
    return time.toUTC();
}

std::optional<qint64> integerText(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (i == t.size()) return std::nullopt;
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9') return std::nullopt;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

}  // namespace

namespace SolutionWire {

Json map(const Json& value) {
    if (value.is_null()) return Json::object();
    if (!value.is_object()) refuse("Expected a map: ", value);
    return value;
}

QStringList stringList(const Json& value) {
    QStringList out;
    if (value.is_null()) return out;
    if (!value.is_array()) refuse("Expected a list: ", value);
    out.reserve(qsizetype(value.size()));
    for (const Json& element : value) out.append(textForm(element));
    return out;
}

std::optional<qint64> nullableInt(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return std::nullopt;
        case Json::value_t::number_integer:
            return value.get<qint64>();
        case Json::value_t::number_unsigned:
            if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
                break;
            return qint64(value.get<std::uint64_t>());
        case Json::value_t::number_float: {
            const double d = std::trunc(value.get<double>());
            // 2^63 is the first double above the range.
            if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                break;
            return qint64(d);
        }
        case Json::value_t::string:
            return integerText(framework::json::utf8Text(value.get_ref<const std::string&>()));
        default:
            break;
    }
    refuse("Unsupported integer value: ", value);
}

std::optional<double> nullableDouble(const Json& value) {
    if (value.is_null()) return std::nullopt;
    double d = 0;
    if (value.is_number()) {
        d = value.get<double>();
    } else if (value.is_string()) {
        bool ok = false;
        d = QString::fromStdString(value.get_ref<const std::string&>()).trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        refuse("Unsupported number value: ", value);
    }
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

NumberMap doubleMap(const Json& value) {
    const Json m = map(value);
    NumberMap out;
    out.reserve(qsizetype(m.size()));
    for (auto it = m.begin(); it != m.end(); ++it) {
        out.append({framework::json::utf8Text(it.key()), nullableDouble(it.value()).value_or(0.0)});
    }
    return out;
}

Json doubleMapToJson(const NumberMap& map) {
    Json out = Json::object();
    for (const auto& [key, v] : map) out[key.toStdString()] = v;
    return out;
}

std::optional<QDateTime> dateTimeFromJson(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) {
        // Whole milliseconds; the range check comes first, so no cast overflows.
        const double ms = value.is_number_float()      ? std::trunc(value.get<double>())
                          : value.is_number_unsigned() ? double(value.get<std::uint64_t>())
                                                       : double(value.get<qint64>());
        if (!(ms >= double(kFirstEpochMs) && ms <= double(kLastEpochMs))) {
            refuse("Unsupported date-time value: ", value);
        }
        return QDateTime::fromMSecsSinceEpoch(qint64(ms), QTimeZone::utc());
    }
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        refuse("Unsupported date-time value: ", value);
    }
    const QString text = framework::json::utf8Text(value.get_ref<const std::string&>());
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw framework::FormatError(QStringLiteral("Invalid date-time: ") + text);
    return inWritableRange(parsed, value);
}

Json dateTimeToJson(const std::optional<QDateTime>& time) {
    if (!time) return nullptr;
    return time->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

QString enumerationText(const Json& value) {
    if (!value.is_string()) refuse("Unsupported enumeration value: ", value);
    return framework::json::utf8Text(value.get_ref<const std::string&>());
}

}  // namespace SolutionWire

namespace wire_fields {

qint64 readIntOrZero(const Json& value) { return SolutionWire::nullableInt(value).value_or(0); }

QDateTime readRequiredTime(const Json& value) {
    const std::optional<QDateTime> time = SolutionWire::dateTimeFromJson(value);
    if (!time) throw framework::FormatError(QStringLiteral("Missing required date-time"));
    return *time;
}

QDateTime readTimeOrEpoch(const Json& value) {
    return SolutionWire::dateTimeFromJson(value).value_or(
        QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
}

void expectList(const Json& value) {
    if (!value.is_array()) refuse("Expected a list: ", value);
}

}  // namespace wire_fields

namespace {
constexpr auto kSolutionPageInfoFields = framework::json::fields<SolutionPageInfo>(
    "SolutionPageInfo",
    framework::json::readWith(
        "current", &SolutionPageInfo::current,
        [](const Json& v) { return SolutionWire::nullableInt(v).value_or(1); }),
    framework::json::readWith(
        "size", &SolutionPageInfo::size,
        [](const Json& v) { return SolutionWire::nullableInt(v).value_or(20); }),
    framework::json::readWith("total", &SolutionPageInfo::total, &wire_fields::readIntOrZero));
}  // namespace

SolutionPageInfo SolutionPageInfo::fromJson(const Json& j) {
    return kSolutionPageInfoFields.decode(j);
}
Json SolutionPageInfo::toJson() const { return kSolutionPageInfoFields.encode(*this); }

}  // namespace solution
