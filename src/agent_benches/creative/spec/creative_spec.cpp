#include "agent_benches/creative/spec/creative_spec.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "velmora/core/utils/compact_json.h"

namespace scenario {

namespace {

struct KindName {
    CreativeCardKind kind;
    const char* wire;
    const char* value;
};

constexpr std::array<KindName, 8> kKindNames{{
    {CreativeCardKind::text, "TEXT", "text"},
    {CreativeCardKind::singleSelect, "SINGLE_SELECT", "singleSelect"},
    {CreativeCardKind::multiSelect, "MULTI_SELECT", "multiSelect"},
    {CreativeCardKind::input, "INPUT", "input"},
    {CreativeCardKind::slider, "SLIDER", "slider"},
    {CreativeCardKind::dateTime, "DATE_TIME", "dateTime"},
    {CreativeCardKind::image, "IMAGE", "image"},
    {CreativeCardKind::end, "END", "end"},
}};

const KindName& kindName(CreativeCardKind kind) { return kKindNames[std::size_t(kind)]; }

void putOptional(Json& object, const char* key, const std::optional<QString>& value) {
    if (value) object[key] = *value;
}

}  // namespace

double CreativeNumber::toDouble() const {
    return isInteger() ? double(std::get<qint64>(_value)) : std::get<double>(_value);
}

CreativeNumber CreativeNumber::fromJson(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max())) return qint64(u);
        return double(u);
    }
    if (value.is_number_integer()) return qint64(value.get<std::int64_t>());
    return value.get<double>();
}

Json CreativeNumber::toJson() const {
    if (isInteger()) return Json(std::get<qint64>(_value));
    // Refused here, so a compiled graph never holds a number its JSON text cannot carry.
    if (!std::isfinite(std::get<double>(_value))) {
        throw framework::JsonFormatError("<value>", "NaN and infinities have no JSON form");
    }
    return Json(std::get<double>(_value));
}

std::partial_ordering CreativeNumber::operator<=>(const CreativeNumber& other) const {
    if (isInteger() && other.isInteger()) {
        return std::get<qint64>(_value) <=> std::get<qint64>(other._value);
    }
    // An integer against a real: a real outside qint64 or with a fraction orders by its double
    // value, so comparing never rounds an integer above 2^53 into a false equality.
    const auto mixed = [](qint64 i, double d) -> std::partial_ordering {
        if (std::isnan(d)) return std::partial_ordering::unordered;
        if (d >= 9223372036854775808.0) return std::partial_ordering::less;
        if (d < -9223372036854775808.0) return std::partial_ordering::greater;
        const double whole = std::trunc(d);
        const auto w = qint64(whole);
        if (i != w) return i <=> w;
        return 0.0 <=> (d - whole);
    };
    if (isInteger()) return mixed(std::get<qint64>(_value), std::get<double>(other._value));
    if (other.isInteger()) {
        return 0 <=> mixed(std::get<qint64>(other._value), std::get<double>(_value));
    }
    return std::get<double>(_value) <=> std::get<double>(other._value);
}

bool CreativeNumber::operator==(const CreativeNumber& other) const {
    return (*this <=> other) == std::partial_ordering::equivalent;
}

QString creativeWireName(CreativeCardKind kind) { return QString::fromLatin1(kindName(kind).wire); }

std::optional<CreativeCardKind> creativeCardKindFromWire(const QString& wireName) {
    for (const KindName& name : kKindNames) {
        if (wireName == QLatin1String(name.wire)) return name.kind;
    }
    return std::nullopt;
}

QString creativeCardKindText(CreativeCardKind kind) {
    return QStringLiteral("CreativeCardKind.") + QString::fromLatin1(kindName(kind).value);
}

bool isInteractiveKind(CreativeCardKind kind) {
    switch (kind) {
        case CreativeCardKind::singleSelect:
        case CreativeCardKind::multiSelect:
        case CreativeCardKind::input:
        case CreativeCardKind::slider:
        case CreativeCardKind::dateTime:
            return true;
        case CreativeCardKind::text:
        case CreativeCardKind::image:
        case CreativeCardKind::end:
            return false;
    }
    return false;
}

Json CreativeAssetRef::toJson() const {
    Json j = Json::object();
    j["assetId"] = assetId;
    j["revision"] = revision;
    j["digest"] = digest;
    j["mediaType"] = mediaType;
    return j;
}

Json CreativeResourceLock::toJson() const {
    Json j = Json::object();
    j["source"] = source;
    j["resourceId"] = resourceId;
    j["revision"] = revision;
    j["digest"] = digest;
    return j;
}

Json CreativeSpec::_cardJson(const CreativeCard& card) {
    Json j = Json::object();
    j["cardKey"] = card.cardKey;
    j["kind"] = creativeWireName(card.kind);
    j["content"] = card.content;
    putOptional(j, "dataKey", card.dataKey);
    j["required"] = card.required;
    putOptional(j, "clinicalMeaning", card.clinicalMeaning);
    putOptional(j, "placeholder", card.placeholder);
    if (!card.options.isEmpty()) {
        Json options = Json::array();
        for (const CreativeOption& option : card.options) {
            Json o = Json::object();
            o["text"] = option.text;
            o["value"] = option.value;
            o["action"] = option.action;
            options.push_back(std::move(o));
        }
        j["options"] = std::move(options);
    }
    if (card.slider) {
        Json s = Json::object();
        s["min"] = card.slider->min.toJson();
        s["max"] = card.slider->max.toJson();
        s["step"] = card.slider->step.toJson();
        s["value"] = card.slider->value.toJson();
        s["left"] = card.slider->left;
        s["right"] = card.slider->right;
        j["slider"] = std::move(s);
    }
    if (card.datePicker) {
        j["datePicker"] =
            Json{{"dateType", card.datePicker->dateType}, {"showType", card.datePicker->showType}};
    }
    if (card.assetRef) j["assetRef"] = card.assetRef->toJson();
    putOptional(j, "altText", card.altText);
    if (!card.dims.isEmpty()) {
        Json dims = Json::array();
        for (const QString& dim : card.dims) dims.push_back(dim);
        j["dims"] = std::move(dims);
    }
    if (!card.resourceLocks.isEmpty()) {
        Json locks = Json::array();
        for (const CreativeResourceLock& lock : card.resourceLocks) locks.push_back(lock.toJson());
        j["resourceLocks"] = std::move(locks);
    }
    return j;
}

QByteArray CreativeSpec::canonicalJson() const {
    Json j = Json::object();
    j["version"] = kCreativeSpecVersion;
    j["title"] = title;
    putOptional(j, "subtitle", subtitle);
    putOptional(j, "intro", intro);
    j["scenario"] = scenario;
    j["intent"] = intent;
    j["estimatedMinutes"] = estimatedMinutes;
    Json cardList = Json::array();
    for (const CreativeCardPtr& card : cards) cardList.push_back(_cardJson(*card));
    j["cards"] = std::move(cardList);
    Json s = Json::object();
    s["riskLevel"] = safety.riskLevel;
    s["requiresReview"] = safety.requiresReview;
    s["requiresHumanEscalation"] = safety.requiresHumanEscalation;
    j["safety"] = std::move(s);
    return velmora::compactJson(j, velmora::JsonKeyOrder::Insertion);
}

bool CreativeSpec::operator==(const CreativeSpec& other) const {
    if (title != other.title || scenario != other.scenario || intent != other.intent ||
        subtitle != other.subtitle || intro != other.intro ||
        estimatedMinutes != other.estimatedMinutes || safety != other.safety ||
        cards.size() != other.cards.size()) {
        return false;
    }
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cards[i] != other.cards[i] && !(*cards[i] == *other.cards[i])) return false;
    }
    return true;
}

}  // namespace scenario
