#include "models/engine/info/node/chat_node_info.h"

#include "framework/core/json/json_fields_dom.h"
#include "models/nodes/arithmetic_node_data.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/input_node_data.h"
#include "models/nodes/navigation_node_data.h"
#include "models/nodes/quiz_node_data.h"
#include "models/nodes/settle_node_data.h"

namespace models::engine {

namespace json = framework::json;

namespace {

constexpr auto kNodeConnectionFields =
    json::fields<NodeConnection>("NodeConnection", json::required("node", &NodeConnection::node));
constexpr auto kNodeConnectionsFields = json::fields<NodeConnections>(
    "NodeConnections", json::required("connections", &NodeConnections::connections));
constexpr auto kChatNodeInputsFields = json::fields<ChatNodeInputs>(
    "ChatNodeInputs", json::field("chatPre", &ChatNodeInputs::chatPre));
constexpr auto kChatNodeOutputsFields = json::fields<ChatNodeOutputs>(
    "ChatNodeOutputs", json::field("chatNext", &ChatNodeOutputs::chatNext),
    json::field("funNext", &ChatNodeOutputs::funNext));
constexpr auto kChatNodeInfoFields = json::fields<ChatNodeInfo>(
    "ChatNodeInfo", json::required("id", &ChatNodeInfo::id),
    json::required("name", &ChatNodeInfo::name), json::required("label", &ChatNodeInfo::label),
    json::required("data", &ChatNodeInfo::data), json::field("inputs", &ChatNodeInfo::inputs),
    json::field("outputs", &ChatNodeInfo::outputs));

}  // namespace

NodeConnection NodeConnection::fromJson(const framework::Json& j) {
    return kNodeConnectionFields.decode(j);
}
NodeConnection NodeConnection::fromDom(const json::DomValue& v) {
    return kNodeConnectionFields.decodeDom(v);
}
framework::Json NodeConnection::toJson() const { return kNodeConnectionFields.encode(*this); }

NodeConnections NodeConnections::fromJson(const framework::Json& j) {
    return kNodeConnectionsFields.decode(j);
}
NodeConnections NodeConnections::fromDom(const json::DomValue& v) {
    return kNodeConnectionsFields.decodeDom(v);
}
framework::Json NodeConnections::toJson() const { return kNodeConnectionsFields.encode(*this); }

ChatNodeInputs ChatNodeInputs::fromJson(const framework::Json& j) {
    return kChatNodeInputsFields.decode(j);
}
ChatNodeInputs ChatNodeInputs::fromDom(const json::DomValue& v) {
    return kChatNodeInputsFields.decodeDom(v);
}
framework::Json ChatNodeInputs::toJson() const { return kChatNodeInputsFields.encode(*this); }

ChatNodeOutputs ChatNodeOutputs::fromJson(const framework::Json& j) {
    return kChatNodeOutputsFields.decode(j);
}
ChatNodeOutputs ChatNodeOutputs::fromDom(const json::DomValue& v) {
    return kChatNodeOutputsFields.decodeDom(v);
}
framework::Json ChatNodeOutputs::toJson() const { return kChatNodeOutputsFields.encode(*this); }

QString ChatNodeInfo::text() const {
    const auto it = data.find("text");
    if (it == data.end() || it->is_null()) return QStringLiteral("NaN");
    if (it->is_string()) return framework::json::utf8Text(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

std::optional<qint64> ChatNodeInfo::firstNextId() const {
    if (!hasChatNext()) return std::nullopt;
    return outputs->chatNext->connections.first().node;
}

ChatNodeInfo ChatNodeInfo::fromJson(const framework::Json& j) {
    ChatNodeInfo node = kChatNodeInfoFields.decode(j);
    json::expectObject(node.data, "data");
    return node;
}

ChatNodeInfo ChatNodeInfo::fromJson(framework::Json&& j) {
    json::expectObject(j, "ChatNodeInfo");
    const auto it = j.find("data");
    if (it == j.end() || !it->is_object()) return fromJson(static_cast<const framework::Json&>(j));
    framework::Json data = std::move(*it);
    *it = framework::Json::object();
    ChatNodeInfo node = kChatNodeInfoFields.decode(j);
    node.data = std::move(data);
    return node;
}

ChatNodeInfo ChatNodeInfo::fromDom(const json::DomValue& v) {
    ChatNodeInfo node = kChatNodeInfoFields.decodeDom(v);
    json::expectObject(node.data, "data");
    return node;
}

framework::Json ChatNodeInfo::toJson() const { return kChatNodeInfoFields.encode(*this); }

namespace {

// The record of a flow-graph node, by the class the questionnaire dispatch names.
template <class R>
std::unique_ptr<BaseNodeData> decodeRecord(const framework::Json& data) {
    return std::make_unique<R>(R::fromJson(data));
}

}  // namespace

qint64 ChatNodeInfo::nodeType() const {
    const auto it = data.find("nodeType");
    if (it == data.end() || it->is_null()) return 0;
    return framework::json::toInt(*it, "nodeType");
}

std::unique_ptr<BaseNodeData> ChatNodeInfo::getInfo() const {
    const auto it = data.find("nodeType");
    if (it == data.end() || it->is_null()) return nullptr;
    switch (framework::json::toInt(*it, "nodeType")) {
        case 101:
        case 142:
            return decodeRecord<TextNodeData>(data);
        case 115:
            return decodeRecord<StartNodeData>(data);
        case 116:
            return decodeRecord<EndNodeData>(data);
        case 140:
            return decodeRecord<BreathNodeData>(data);
        case 156:
            return decodeRecord<RestingNodeData>(data);
        case 200:
            return decodeRecord<SelectNodeData>(data);
        case 201:
            return decodeRecord<InputNodeData>(data);
        case 204:
            return decodeRecord<DatepickerNodeData>(data);
        case 206:
            return decodeRecord<SliderNodeData>(data);
        case 209:
            return decodeRecord<QuizRadioNodeData>(data);
        case 212:
            return decodeRecord<ArithmeticNodeData>(data);
        case 213:
            return decodeRecord<QuizFillNodeData>(data);
        case 302:
            return decodeRecord<FunNodeData>(data);
        case 308:
            return decodeRecord<QuizSettleNodeData>(data);
        case 326:
            return decodeRecord<NavToolsNodeData>(data);
        case 327:
            return decodeRecord<NavCategoryNodeData>(data);
        case 328:
            return decodeRecord<FinishNodeData>(data);
        case 330:
            return decodeRecord<NavQuizNodeData>(data);
        case 334:
            return decodeRecord<QuizGuideNodeData>(data);
        case 351:
            return decodeRecord<DimsReportNodeData>(data);
        case 469:
            return decodeRecord<PsyReportNodeData>(data);
        default:
            return nullptr;
    }
}

}  // namespace models::engine
