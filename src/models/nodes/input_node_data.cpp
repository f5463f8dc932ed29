#include "models/nodes/input_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kSelectNodeDataFields = json::fields<SelectNodeData>(
    "SelectNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("key", &SelectNodeData::key), json::required("max", &SelectNodeData::max),
    json::required("style", &SelectNodeData::style),
    json::required("options", &SelectNodeData::options));
constexpr auto kInputNodeDataFields = json::fields<InputNodeData>(
    "InputNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("inputType", &InputNodeData::inputType),
    json::field("responsive", &InputNodeData::responsive),
    json::field("placeholder", &InputNodeData::placeholder),
    json::field("action", &InputNodeData::action), json::field("key", &InputNodeData::key),
    json::field("max", &InputNodeData::max), json::field("maxLines", &InputNodeData::maxLines),
    json::field("options", &InputNodeData::options), json::field("dims", &InputNodeData::dims),
    json::field("supports", &InputNodeData::supports),
    json::field("scannerAble", &InputNodeData::scannerAble),
    json::field("required", &InputNodeData::required));
constexpr auto kDatepickerNodeDataFields = json::fields<DatepickerNodeData>(
    "DatepickerNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("dateType", &DatepickerNodeData::dateType),
    json::required("showType", &DatepickerNodeData::showType),
    json::required("key", &DatepickerNodeData::key));
constexpr auto kSliderNodeDataFields = json::fields<SliderNodeData>(
    "SliderNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("sliderType", &SliderNodeData::sliderType),
    json::required("max", &SliderNodeData::max), json::required("min", &SliderNodeData::min),
    json::required("left", &SliderNodeData::left), json::required("right", &SliderNodeData::right),
    json::required("step", &SliderNodeData::step), json::required("key", &SliderNodeData::key),
    json::required("value", &SliderNodeData::value),
    json::required("start", &SliderNodeData::start), json::required("end", &SliderNodeData::end));

}  // namespace

SelectNodeData SelectNodeData::fromJson(const framework::Json& j) {
    return kSelectNodeDataFields.decode(j);
}
framework::Json SelectNodeData::toJson() const { return kSelectNodeDataFields.encode(*this); }

InputNodeData InputNodeData::fromJson(const framework::Json& j) {
    return kInputNodeDataFields.decode(j);
}
framework::Json InputNodeData::toJson() const { return kInputNodeDataFields.encode(*this); }

DatepickerNodeData DatepickerNodeData::fromJson(const framework::Json& j) {
    return kDatepickerNodeDataFields.decode(j);
}
framework::Json DatepickerNodeData::toJson() const {
    return kDatepickerNodeDataFields.encode(*this);
}

SliderNodeData SliderNodeData::fromJson(const framework::Json& j) {
    return kSliderNodeDataFields.decode(j);
}
framework::Json SliderNodeData::toJson() const { return kSliderNodeDataFields.encode(*this); }

InputNodeData::InputNodeData(QString text, qint64 nodeId, qint64 nodeType, QString placeholder,
                             QList<qint64> supports)
    : placeholder(std::move(placeholder)), supports(std::move(supports)) {
    this->text = std::move(text);
    this->nodeId = nodeId;
    this->nodeType = nodeType;
}

bool InputNodeData::voiceSupportOnly() const {
    if (!supports || supports->isEmpty()) return false;
    for (qint64 kind : *supports) {
        if (kind != 10) return false;
    }
    return true;
}

}  // namespace models
