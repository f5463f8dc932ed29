#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "framework/core/json/json_fields.h"

namespace solution {

using framework::Json;

// Numbers by text key, in the order the server sent them.
using NumberMap = QList<std::pair<QString, double>>;

// One value of an enumeration and the text it travels as.
template <class E>
struct WireEntry {
    E value;
    std::string_view wire;
};

// Every enumeration declares `constexpr const auto& wireTable(E)` returning its table, found by
// argument lookup, and ends with `unknown`.
template <class E>
E fromWire(std::string_view text) {
    for (const WireEntry<E>& entry : wireTable(E{})) {
        if (entry.wire == text) return entry.value;
    }
    return E::unknown;
}
template <class E>
E fromWire(const std::optional<QString>& text) {
    return text ? fromWire<E>(std::string_view(text->toStdString())) : E::unknown;
}
template <class E>
QString toWire(E value) {
    for (const WireEntry<E>& entry : wireTable(E{})) {
        if (entry.value == value) {
            return QString::fromUtf8(entry.wire.data(), qsizetype(entry.wire.size()));
        }
    }
    return QStringLiteral("unknown");
}

// The readers every record applies to a value; an absent key reaches them as null. They throw
// framework::FormatError naming the refused value's text form.
namespace SolutionWire {

// A text-keyed map: null gives an empty map; JSON keys are always texts, so a map is itself.
Json map(const Json& value);
QStringList stringList(const Json& value);
// Integer texts are an optional sign and decimal digits, blanks around allowed.
std::optional<qint64> nullableInt(const Json& value);
// Texts in decimal or exponent form; what is not finite reads as none.
std::optional<double> nullableDouble(const Json& value);
NumberMap doubleMap(const Json& value);
Json doubleMapToJson(const NumberMap& map);
// A UTC time; numbers are epoch milliseconds, texts ISO-8601 (no zone means local time).
std::optional<QDateTime> dateTimeFromJson(const Json& value);
Json dateTimeToJson(const std::optional<QDateTime>& time);

// An enumeration: null gives `unknown`, a text its value, anything else fails.
QString enumerationText(const Json& value);
template <class E>
E enumeration(const Json& value) {
    if (value.is_null()) return E::unknown;
    return fromWire<E>(std::optional<QString>(enumerationText(value)));
}
template <class E>
QList<E> enumerationList(const Json& value) {
    QList<E> out;
    for (const QString& text : stringList(value)) out.append(fromWire<E>(std::optional(text)));
    return out;
}

}  // namespace SolutionWire

// Field-table entries of the read rules the records name, written back in their wire forms.
namespace wire_fields {

template <class E>
Json writeEnum(E value) {
    return Json(toWire(value));
}
template <class E>
Json writeEnumList(const QList<E>& values) {
    Json out = Json::array();
    for (E value : values) out.push_back(toWire(value));
    return out;
}
inline Json writeTime(const std::optional<QDateTime>& time) {
    return SolutionWire::dateTimeToJson(time);
}
qint64 readIntOrZero(const Json& value);
QDateTime readRequiredTime(const Json& value);
QDateTime readTimeOrEpoch(const Json& value);

template <class Owner, class E>
constexpr auto enumeration(std::string_view key, E Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::enumeration<E>, &writeEnum<E>);
}
template <class Owner, class E>
constexpr auto enumerationList(std::string_view key, QList<E> Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::enumerationList<E>,
                                     &writeEnumList<E>);
}
template <class Owner>
constexpr auto integer(std::string_view key, std::optional<qint64> Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::nullableInt);
}
template <class Owner>
constexpr auto integerOrZero(std::string_view key, qint64 Owner::*member) {
    return framework::json::readWith(key, member, &readIntOrZero);
}
template <class Owner>
constexpr auto number(std::string_view key, std::optional<double> Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::nullableDouble);
}
template <class Owner>
constexpr auto time(std::string_view key, std::optional<QDateTime> Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::dateTimeFromJson, &writeTime);
}
template <class Owner>
constexpr auto requiredTime(std::string_view key, QDateTime Owner::*member) {
    return framework::json::readWith(key, member, &readRequiredTime, &writeTime);
}
template <class Owner>
constexpr auto timeOrEpoch(std::string_view key, QDateTime Owner::*member) {
    return framework::json::readWith(key, member, &readTimeOrEpoch, &writeTime);
}
template <class Owner>
constexpr auto textList(std::string_view key, QStringList Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::stringList);
}
template <class Owner>
constexpr auto map(std::string_view key, Json Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::map);
}
template <class Owner>
constexpr auto numberMap(std::string_view key, NumberMap Owner::*member) {
    return framework::json::readWith(key, member, &SolutionWire::doubleMap,
                                     &SolutionWire::doubleMapToJson);
}
// A nested record read from `map` of the value (an absent key gives the record of an empty map).
template <class R>
R readObject(const Json& value) {
    return R::fromJson(SolutionWire::map(value));
}
template <class Owner, class R>
constexpr auto object(std::string_view key, R Owner::*member) {
    return framework::json::readWith(key, member, &readObject<R>);
}
// Every element through `map` (null becomes an empty map), then the element's fromJson.
void expectList(const Json& value);
template <class R>
QList<R> looseRecords(const Json& value) {
    QList<R> out;
    if (value.is_null()) return out;
    expectList(value);
    for (const Json& element : value) out.append(R::fromJson(SolutionWire::map(element)));
    return out;
}
template <class Owner, class R>
constexpr auto looseRecordList(std::string_view key, QList<R> Owner::*member) {
    return framework::json::readWith(key, member, &looseRecords<R>);
}

}  // namespace wire_fields

// Paging of one page of a list.
struct SolutionPageInfo {
    qint64 current = 1;
    qint64 size = 20;
    qint64 total = 0;

    static SolutionPageInfo fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const SolutionPageInfo&) const = default;
};

template <class T>
struct SolutionPage {
    QList<T> records;
    SolutionPageInfo pageInfo;
};

}  // namespace solution
