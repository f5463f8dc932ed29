#include "agent_benches/creative/graph/creative_bench_compiler.h"

#include <string>
#include <utility>
#include <vector>

#include "agent_benches/creative/spec/creative_spec.h"

namespace scenario {

namespace {

constexpr qint64 kStartNodeId = 1000;
constexpr qint64 kNodeSpacing = 300;
constexpr qint64 kNodeRow = 200;
constexpr char kDefaultClosingText[] = "记录完成，谢谢你的反馈。";

// An object with room for `keys` entries, so building it reallocates nothing.
Json objectWithRoom(std::size_t keys) {
    Json object = Json::object();
    object.get_ref<Json::object_t&>().reserve(keys);
    return object;
}

Json emptyPort() { return Json{{"connections", Json::array()}}; }

Json textFields(const CreativeCard& card) {
    Json f = objectWithRoom(3);
    f["text"] = card.content;
    f["robotId"] = 1;
    f["ttsVoice"] = 0;
    return f;
}

Json imageFields(const CreativeCard& card) {
    Json f = Json::object();
    f["text"] = card.content;
    f["assetRef"] = card.assetRef.value_or(CreativeAssetRef{}).toJson();
    Json locks = Json::array();
    for (const CreativeResourceLock& lock : card.resourceLocks) locks.push_back(lock.toJson());
    f["resourceLocks"] = std::move(locks);
    f["altText"] = card.altText.value_or(QString());
    return f;
}

Json interactiveFields(const CreativeCard& card, qint64 id) {
    Json f = objectWithRoom(15);
    f["text"] = card.content;
    f["key"] = card.dataKey.value_or(QString());
    Json dims = Json::array();
    for (const QString& dim : card.dims) {
        if (!dim.trimmed().isEmpty()) dims.push_back(dim);
    }
    f["dims"] = std::move(dims);
    f["fixedNodeId"] = id;
    switch (card.kind) {
        case CreativeCardKind::singleSelect:
        case CreativeCardKind::multiSelect: {
            const bool multiple = card.kind == CreativeCardKind::multiSelect;
            f["max"] = multiple ? -1 : 1;
            f["style"] = "bottom";
            Json options = Json::array();
            for (const CreativeOption& option : card.options) {
                Json o = objectWithRoom(6);
                o["text"] = option.text;
                o["value"] = option.value;
                o["type"] = multiple ? "multi" : "single";
                o["key"] = "none";
                o["action"] = option.action;
                o["required"] = false;
                options.push_back(std::move(o));
            }
            f["options"] = std::move(options);
            f["prompts"] = Json::array();
            break;
        }
        case CreativeCardKind::input:
            f["inputType"] = 1;
            f["responsive"] = false;
            f["placeholder"] = card.placeholder.value_or(QStringLiteral("请输入…"));
            f["options"] = Json::array();
            f["action"] = "";
            f["max"] = 500;
            f["maxLines"] = 10;
            f["prompt"] = false;
            f["scannerAble"] = false;
            f["required"] = card.required;
            f["supports"] = Json::array({1});
            break;
        case CreativeCardKind::slider: {
            const CreativeSlider slider = card.slider.value_or(CreativeSlider{});
            f["sliderType"] = 1;
            f["left"] = slider.left;
            f["right"] = slider.right;
            f["min"] = slider.min.toJson();
            f["max"] = slider.max.toJson();
            f["step"] = slider.step.toJson();
            f["value"] = slider.value.toJson();
            f["start"] = 0;
            f["end"] = 0;
            break;
        }
        case CreativeCardKind::dateTime: {
            const CreativeDatePicker picker = card.datePicker.value_or(CreativeDatePicker{});
            f["dateType"] = picker.dateType;
            f["showType"] = picker.showType;
            break;
        }
        case CreativeCardKind::text:
        case CreativeCardKind::image:
        case CreativeCardKind::end:
            break;
    }
    return f;
}

struct InteractiveNodeKind {
    const char* name;
    qint64 nodeType;
};

InteractiveNodeKind interactiveNodeKind(CreativeCardKind kind) {
    switch (kind) {
        case CreativeCardKind::input:
            return {"input", 201};
        case CreativeCardKind::dateTime:
            return {"datepicker", 204};
        case CreativeCardKind::slider:
            return {"slider", 206};
        default:
            return {"select", 200};
    }
}

Json summaryCategory(const CreativeCard& card, qint64 nodeId) {
    Json c = objectWithRoom(7);
    c["icon"] = "";
    c["text"] = card.content;
    c["key"] = card.dataKey.value_or(QString());
    c["nodeId"] = nodeId;
    c["index"] = Json::array();
    c["value"] = "";
    c["label"] = card.clinicalMeaning.value_or(QString());
    return c;
}

}  // namespace

Json CreativeBenchCompiler::_node(Json dataFields, qint64 id, const char* label, const char* name,
                                  qint64 x, std::optional<qint64> nodeType,
                                  std::optional<Json> inputs) {
    const std::string_view nodeName(name);
    Json data = objectWithRoom(2 + dataFields.size());
    data["nodeId"] = id;
    data["nodeType"] = nodeType.value_or(nodeName == "start" ? 115 : 101);
    for (auto it = dataFields.begin(); it != dataFields.end(); ++it) {
        data[it.key()] = std::move(it.value());
    }
    Json node = objectWithRoom(7);
    node["id"] = id;
    node["name"] = name;
    node["label"] = label;
    node["data"] = std::move(data);
    node["inputs"] = inputs ? std::move(*inputs) : Json{{"chatPre", emptyPort()}};
    Json outputs = objectWithRoom(4);
    for (const char* port : {"chatNext", "cardNext", "funNext", "dataNext"}) {
        outputs[port] = emptyPort();
    }
    node["outputs"] = std::move(outputs);
    node["position"] = Json::array({x, kNodeRow});
    return node;
}

CreativeBenchCompilation CreativeBenchCompiler::compile(const CreativeSpec& spec) const {
    CreativeBenchCompilation compilation;
    compilation.issues = CreativeBenchValidator().validate(spec);
    if (!compilation.issues.isEmpty()) return compilation;

    std::vector<Json> chain;
    chain.reserve(std::size_t(spec.cards.size()) * 2 + 3);
    const auto nextId = [&chain] { return kStartNodeId + qint64(chain.size()); };
    const auto x = [&chain] { return kNodeSpacing * qint64(chain.size()); };
    Json startFields = Json::object();
    startFields["theme"] = 1;
    startFields["validRounds"] = 1;
    startFields["aliveTime"] = 0;
    startFields["executeMode"] = 1;
    startFields["text"] = "开始";
    chain.push_back(_node(std::move(startFields), nextId(), "开始", "start", x(), std::nullopt,
                          Json::object()));

    QString closingText;
    Json categories = Json::array();
    for (const CreativeCardPtr& cardPtr : spec.cards) {
        const CreativeCard& card = *cardPtr;
        switch (card.kind) {
            case CreativeCardKind::end:
                closingText = card.content;
                break;
            case CreativeCardKind::image:
                chain.push_back(_node(imageFields(card), nextId(), "图片", "image", x(), 7));
                break;
            case CreativeCardKind::text:
                chain.push_back(_node(textFields(card), nextId(), "文本", "text", x()));
                break;
            default: {
                chain.push_back(_node(textFields(card), nextId(), "文本", "text", x()));
                const InteractiveNodeKind kind = interactiveNodeKind(card.kind);
                const qint64 id = nextId();
                chain.push_back(_node(interactiveFields(card, id), id, kind.name, kind.name, x(),
                                      kind.nodeType));
                categories.push_back(summaryCategory(card, id));
                break;
            }
        }
    }
    if (!categories.empty()) {
        Json summary = Json::object();
        summary["text"] = spec.title;
        summary["appendPrompts"] = false;
        summary["categories"] = std::move(categories);
        summary["custom"] = -1;
        chain.push_back(_node(std::move(summary), nextId(), "总结", "summary", x(), 121));
    }
    Json endFields = Json::object();
    endFields["text"] =
        closingText.trimmed().isEmpty() ? QString::fromUtf8(kDefaultClosingText) : closingText;
    endFields["confirm"] = "结束";
    endFields["link"] = "";
    endFields["img"] = "";
    chain.push_back(_node(std::move(endFields), nextId(), "结束语", "end", x(), 116));

    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const qint64 id = kStartNodeId + qint64(i);
        chain[i]["outputs"]["chatNext"]["connections"].push_back(
            Json{{"node", id + 1}, {"input", "chatPre"}, {"data", Json::object()}});
        chain[i + 1]["inputs"]["chatPre"]["connections"].push_back(
            Json{{"node", id}, {"data", Json::object()}});
    }
    Json nodes = objectWithRoom(chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        nodes[std::to_string(kStartNodeId + qint64(i))] = std::move(chain[i]);
    }
    Json graph = Json::object();
    graph["id"] = kCreativeFlowGraphTag;
    graph["nodes"] = std::move(nodes);
    compilation.graph = std::move(graph);
    return compilation;
}

}  // namespace scenario
