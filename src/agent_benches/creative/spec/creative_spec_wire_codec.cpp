#include "agent_benches/creative/spec/creative_spec_wire_codec.h"

#include <cmath>
#include <limits>

#include "agent_benches/creative/spec/creative_spec_errors.h"
#include "framework/core/json/json.h"

namespace agent_benches {

namespace {

// The member's value, or nullptr when it is absent or null.
const Json* codecMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// A required text member: absent or of another type is a structural fault.
QString codecRequiredText(const Json& object, const char* key) {
    const Json* value = codecMember(object, key);
    if (!value || !value->is_string()) throw CreativeSpecFormatError();
    return framework::json::utf8Text(value->get_ref<const std::string&>());
}

QString codecNonBlankText(const Json& object, const char* key) {
    QString text = codecRequiredText(object, key);
    if (text.trimmed().isEmpty()) throw CreativeSpecFormatError();
    return text;
}

std::optional<QString> codecOptionalText(const Json& object, const char* key) {
    const Json* value = codecMember(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw CreativeSpecTypeError(key);
    return framework::json::utf8Text(value->get_ref<const std::string&>());
}

// A number truncated toward zero; a number outside qint64 has no integer and is a type fault.
qint64 codecTruncated(const Json& value, const char* key) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) throw CreativeSpecTypeError(key);
        return qint64(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    const double d = std::trunc(value.get<double>());
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
        throw CreativeSpecTypeError(key);
    }
    return qint64(d);
}

const Json& codecRequiredNumber(const Json& object, const char* key) {
    const Json* value = codecMember(object, key);
    if (!value || !value->is_number()) throw CreativeSpecFormatError();
    return *value;
}

void codecExpectObject(const Json* value) {
    if (!value->is_object()) throw CreativeSpecFormatError();
}

CreativeOption codecOption(const Json& value) {
    if (!value.is_object()) throw CreativeSpecFormatError();
    CreativeOption option;
    option.text = codecRequiredText(value, "text");
    option.value = codecRequiredText(value, "value");
    if (std::optional<QString> action = codecOptionalText(value, "action")) {
        option.action = *action;
    }
    return option;
}

}  // namespace

CreativeSpec CreativeSpecWireCodec::decodeJson(QByteArrayView utf8) {
    const std::optional<Json> parsed = framework::json::tryParse(utf8);
    if (!parsed) throw CreativeSpecFormatError(framework::json::parseError(utf8).toStdString());
    if (!parsed->is_object()) throw CreativeSpecFormatError();
    return decode(*parsed);
}

CreativeSpec CreativeSpecWireCodec::decode(const Json& object) {
    if (!object.is_object()) throw CreativeSpecFormatError();
    const Json* version = codecMember(object, "version");
    if (!version || *version != kCreativeSpecVersion) throw CreativeSpecFormatError();
    const Json* cards = codecMember(object, "cards");
    if (!cards || !cards->is_array()) throw CreativeSpecFormatError();

    CreativeSpec spec;
    spec.title = codecNonBlankText(object, "title");
    spec.scenario = codecNonBlankText(object, "scenario");
    spec.intent = codecNonBlankText(object, "intent");
    spec.cards.reserve(qsizetype(cards->size()));
    for (const Json& card : *cards)
        spec.cards.append(std::make_shared<const CreativeCard>(_card(card)));
    spec.subtitle = codecOptionalText(object, "subtitle");
    spec.intro = codecOptionalText(object, "intro");
    if (const Json* minutes = codecMember(object, "estimatedMinutes")) {
        if (!minutes->is_number()) throw CreativeSpecTypeError("estimatedMinutes");
        spec.estimatedMinutes = codecTruncated(*minutes, "estimatedMinutes");
    }
    const Json* safety = codecMember(object, "safety");
    if (!safety) throw CreativeSpecFormatError();
    spec.safety = _safety(*safety);
    return spec;
}

CreativeSafety CreativeSpecWireCodec::_safety(const Json& value) {
    if (!value.is_object()) throw CreativeSpecFormatError();
    const Json* review = codecMember(value, "requiresReview");
    const Json* escalation = codecMember(value, "requiresHumanEscalation");
    if (!review || !review->is_boolean() || !escalation || !escalation->is_boolean()) {
        throw CreativeSpecFormatError();
    }
    CreativeSafety safety;
    safety.riskLevel = codecRequiredText(value, "riskLevel");
    safety.requiresReview = review->get<bool>();
    safety.requiresHumanEscalation = escalation->get<bool>();
    return safety;
}

CreativeCard CreativeSpecWireCodec::_card(const Json& value) {
    if (!value.is_object()) throw CreativeSpecFormatError();
    const std::optional<CreativeCardKind> kind =
        creativeCardKindFromWire(codecRequiredText(value, "kind"));
    if (!kind) throw CreativeSpecFormatError();
    CreativeCard card;
    card.kind = *kind;
    card.cardKey = codecRequiredText(value, "cardKey");
    card.content = codecRequiredText(value, "content");
    card.dataKey = codecOptionalText(value, "dataKey");
    card.clinicalMeaning = codecOptionalText(value, "clinicalMeaning");
    card.placeholder = codecOptionalText(value, "placeholder");
    card.altText = codecOptionalText(value, "altText");
    // Lenient on purpose: anything but a boolean, the text "false" included, means required.
    const Json* required = codecMember(value, "required");
    card.required = required && required->is_boolean() ? required->get<bool>() : true;
    if (const Json* options = codecMember(value, "options"); options && options->is_array()) {
        for (const Json& option : *options) card.options.append(codecOption(option));
    }
    card.slider = _slider(codecMember(value, "slider"));
    card.datePicker = _picker(codecMember(value, "datePicker"));
    card.assetRef = _assetRef(codecMember(value, "assetRef"));
    if (const Json* dims = codecMember(value, "dims"); dims && dims->is_array()) {
        for (const Json& dim : *dims) {
            if (!dim.is_string()) throw CreativeSpecTypeError("dims");
            card.dims.append(framework::json::utf8Text(dim.get_ref<const std::string&>()));
        }
    }
    card.resourceLocks = _resourceLocks(codecMember(value, "resourceLocks"));
    return card;
}

std::optional<CreativeSlider> CreativeSpecWireCodec::_slider(const Json* value) {
    if (!value) return std::nullopt;
    codecExpectObject(value);
    CreativeSlider slider;
    slider.min = CreativeNumber::fromJson(codecRequiredNumber(*value, "min"));
    slider.max = CreativeNumber::fromJson(codecRequiredNumber(*value, "max"));
    slider.step = CreativeNumber::fromJson(codecRequiredNumber(*value, "step"));
    slider.value = CreativeNumber::fromJson(codecRequiredNumber(*value, "value"));
    slider.left = codecRequiredText(*value, "left");
    slider.right = codecRequiredText(*value, "right");
    return slider;
}

std::optional<CreativeDatePicker> CreativeSpecWireCodec::_picker(const Json* value) {
    if (!value) return std::nullopt;
    codecExpectObject(value);
    CreativeDatePicker picker;
    picker.dateType = codecTruncated(codecRequiredNumber(*value, "dateType"), "dateType");
    picker.showType = codecTruncated(codecRequiredNumber(*value, "showType"), "showType");
    return picker;
}

std::optional<CreativeAssetRef> CreativeSpecWireCodec::_assetRef(const Json* value) {
    if (!value) return std::nullopt;
    codecExpectObject(value);
    CreativeAssetRef ref;
    ref.assetId = codecRequiredText(*value, "assetId");
    ref.revision = codecRequiredText(*value, "revision");
    ref.digest = codecRequiredText(*value, "digest");
    ref.mediaType = codecRequiredText(*value, "mediaType");
    return ref;
}

QList<CreativeResourceLock> CreativeSpecWireCodec::_resourceLocks(const Json* value) {
    QList<CreativeResourceLock> locks;
    if (!value) return locks;
    if (!value->is_array()) throw CreativeSpecFormatError();
    for (const Json& element : *value) {
        if (!element.is_object()) throw CreativeSpecFormatError();
        CreativeResourceLock lock;
        lock.source = codecRequiredText(element, "source");
        lock.resourceId = codecRequiredText(element, "resourceId");
        lock.revision = codecRequiredText(element, "revision");
        lock.digest = codecRequiredText(element, "digest");
        locks.append(std::move(lock));
    }
    return locks;
}

}  // namespace agent_benches
