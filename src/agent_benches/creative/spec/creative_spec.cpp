#include "agent_benches/creative/spec/creative_spec.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "velmora/core/utils/compact_json_text.h"

namespace agent_benches {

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

// The form's canonical text written member by member into one buffer, in compactJson's layout.
struct CanonicalSpecWriter {
    std::string out;
    // Nothing written yet in the open object or array, or a key waits for its value.
    bool fresh = true;

    void separate() {
        if (!fresh) out += ',';
        fresh = false;
    }
    void begin(char bracket) {
        separate();
        out += bracket;
        fresh = true;
    }
    void end(char bracket) {
        out += bracket;
        fresh = false;
    }
    void key(std::string_view name) {
        separate();
        velmora::appendCompactString(out, name);
        out += ':';
        fresh = true;
    }
    void text(QStringView value) {
        separate();
        velmora::appendCompactString(out, value);
    }
    void text(std::string_view value) {
        separate();
        velmora::appendCompactString(out, value);
    }
    void integer(qint64 value) {
        separate();
        velmora::appendCompactInteger(out, std::int64_t(value));
    }
    void boolean(bool value) {
        separate();
        out += value ? "true" : "false";
    }
    void number(const CreativeNumber& value) {
        separate();
        // Throws for a non-finite number.
        const Json j = value.toJson();
        if (j.is_number_integer()) {
            velmora::appendCompactInteger(out, j.get<std::int64_t>());
        } else {
            velmora::appendCompactDouble(out, j.get<double>());
        }
    }
    void member(std::string_view name, const QString& value) {
        key(name);
        text(value);
    }
    void optionalText(std::string_view name, const std::optional<QString>& value) {
        if (value) member(name, *value);
    }

    void assetRef(const CreativeAssetRef& ref) {
        begin('{');
        member("assetId", ref.assetId);
        member("revision", ref.revision);
        member("digest", ref.digest);
        member("mediaType", ref.mediaType);
        end('}');
    }
    void resourceLock(const CreativeResourceLock& lock) {
        begin('{');
        member("source", lock.source);
        member("resourceId", lock.resourceId);
        member("revision", lock.revision);
        member("digest", lock.digest);
        end('}');
    }
    void card(const CreativeCard& card) {
        begin('{');
        member("cardKey", card.cardKey);
        key("kind");
        text(std::string_view(kindName(card.kind).wire));
        member("content", card.content);
        optionalText("dataKey", card.dataKey);
        key("required");
        boolean(card.required);
        optionalText("clinicalMeaning", card.clinicalMeaning);
        optionalText("placeholder", card.placeholder);
        if (!card.options.isEmpty()) {
            key("options");
            begin('[');
            for (const CreativeOption& option : card.options) {
                begin('{');
                member("text", option.text);
                member("value", option.value);
                member("action", option.action);
                end('}');
            }
            end(']');
        }
        if (card.slider) {
            key("slider");
            begin('{');
            key("min");
            number(card.slider->min);
            key("max");
            number(card.slider->max);
            key("step");
            number(card.slider->step);
            key("value");
            number(card.slider->value);
            member("left", card.slider->left);
            member("right", card.slider->right);
            end('}');
        }
        if (card.datePicker) {
            key("datePicker");
            begin('{');
            key("dateType");
            integer(card.datePicker->dateType);
            key("showType");
            integer(card.datePicker->showType);
            end('}');
        }
        if (card.assetRef) {
            key("assetRef");
            assetRef(*card.assetRef);
        }
        optionalText("altText", card.altText);
        if (!card.dims.isEmpty()) {
            key("dims");
            begin('[');
            for (const QString& dim : card.dims) text(dim);
            end(']');
        }
        if (!card.resourceLocks.isEmpty()) {
            key("resourceLocks");
            begin('[');
            for (const CreativeResourceLock& lock : card.resourceLocks) resourceLock(lock);
            end(']');
        }
        end('}');
    }
};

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

QByteArray CreativeSpec::canonicalJson() const {
    CanonicalSpecWriter w;
    w.out.reserve(std::size_t(512 + 256 * cards.size()));
    w.begin('{');
    w.key("version");
    w.text(kCreativeSpecVersion);
    w.key("title");
    w.text(title);
    w.optionalText("subtitle", subtitle);
    w.optionalText("intro", intro);
    w.key("scenario");
    w.text(scenario);
    w.key("intent");
    w.text(intent);
    w.key("estimatedMinutes");
    w.integer(estimatedMinutes);
    w.key("cards");
    w.begin('[');
    for (const CreativeCardPtr& card : cards) w.card(*card);
    w.end(']');
    w.key("safety");
    w.begin('{');
    w.key("riskLevel");
    w.text(safety.riskLevel);
    w.key("requiresReview");
    w.boolean(safety.requiresReview);
    w.key("requiresHumanEscalation");
    w.boolean(safety.requiresHumanEscalation);
    w.end('}');
    w.end('}');
    return QByteArray(w.out.data(), qsizetype(w.out.size()));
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

}  // namespace agent_benches
