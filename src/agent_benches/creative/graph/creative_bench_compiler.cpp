#include "agent_benches/creative/graph/creative_bench_compiler.h"

#include <string>
#include <utility>

#include "agent_benches/creative/spec/creative_spec.h"
#include "velmora/core/utils/compact_json_text.h"

namespace agent_benches {

namespace {

constexpr qint64 kStartNodeId = 1000;
constexpr qint64 kNodeSpacing = 300;
constexpr qint64 kNodeRow = 200;
constexpr char kDefaultClosingText[] = "记录完成，谢谢你的反馈。";

// A text as a JSON string in at most one allocation (none for a short one); assigning the QString
// itself converts through a QByteArray first.
Json jsonText(const QString& text) {
    std::string utf8;
    velmora::appendUtf8(utf8, text);
    return Json(std::move(utf8));
}

// An object with room for `keys` entries, so building it reallocates nothing.
Json objectWithRoom(std::size_t keys) {
    Json object = Json::object();
    object.get_ref<Json::object_t&>().reserve(keys);
    return object;
}

// A port with one link, or none when `link` is null.
Json port(Json link) {
    Json connections = Json::array();
    if (!link.is_null()) connections.push_back(std::move(link));
    Json p = objectWithRoom(1);
    p["connections"] = std::move(connections);
    return p;
}

// A node's "data": its id and type first, then room for `fields` more.
Json nodeData(qint64 id, qint64 nodeType, std::size_t fields) {
    Json data = objectWithRoom(2 + fields);
    data["nodeId"] = id;
    data["nodeType"] = nodeType;
    return data;
}

Json textData(const CreativeCard& card, qint64 id) {
    Json f = nodeData(id, 101, 3);
    f["text"] = jsonText(card.content);
    f["robotId"] = 1;
    f["ttsVoice"] = 0;
    return f;
}

Json imageData(const CreativeCard& card, qint64 id) {
    Json f = nodeData(id, 7, 4);
    f["text"] = jsonText(card.content);
    f["assetRef"] = card.assetRef.value_or(CreativeAssetRef{}).toJson();
    Json locks = Json::array();
    locks.get_ref<Json::array_t&>().reserve(std::size_t(card.resourceLocks.size()));
    for (const CreativeResourceLock& lock : card.resourceLocks) locks.push_back(lock.toJson());
    f["resourceLocks"] = std::move(locks);
    f["altText"] = jsonText(card.altText.value_or(QString()));
    return f;
}

// The data keys each interactive kind adds to the shared text, key, dims and fixedNodeId.
std::size_t interactiveKindFields(CreativeCardKind kind) {
    switch (kind) {
        case CreativeCardKind::input:
            return 10;
        case CreativeCardKind::slider:
            return 9;
        case CreativeCardKind::dateTime:
            return 2;
        default:
            return 4;
    }
}

Json interactiveData(const CreativeCard& card, qint64 id, qint64 nodeType) {
    Json f = nodeData(id, nodeType, 4 + interactiveKindFields(card.kind));
    f["text"] = jsonText(card.content);
    f["key"] = jsonText(card.dataKey.value_or(QString()));
    Json dims = Json::array();
    for (const QString& dim : card.dims) {
        if (!dim.trimmed().isEmpty()) dims.push_back(jsonText(dim));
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
            options.get_ref<Json::array_t&>().reserve(std::size_t(card.options.size()));
            for (const CreativeOption& option : card.options) {
                Json o = objectWithRoom(6);
                o["text"] = jsonText(option.text);
                o["value"] = jsonText(option.value);
                o["type"] = multiple ? "multi" : "single";
                o["key"] = "none";
                o["action"] = jsonText(option.action);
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
            f["placeholder"] = jsonText(card.placeholder.value_or(QStringLiteral("请输入…")));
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
            f["left"] = jsonText(slider.left);
            f["right"] = jsonText(slider.right);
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
    c["text"] = jsonText(card.content);
    c["key"] = jsonText(card.dataKey.value_or(QString()));
    c["nodeId"] = nodeId;
    c["index"] = Json::array();
    c["value"] = "";
    c["label"] = jsonText(card.clinicalMeaning.value_or(QString()));
    return c;
}

}  // namespace

Json CreativeBenchCompiler::_node(Json data, qint64 id, const char* label, const char* name,
                                  qint64 x, ChainPlace place) {
    Json node = objectWithRoom(7);
    node["id"] = id;
    node["name"] = name;
    node["label"] = label;
    node["data"] = std::move(data);
    Json inputs = Json::object();
    if (place != ChainPlace::first) {
        Json link = objectWithRoom(2);
        link["node"] = id - 1;
        link["data"] = Json::object();
        inputs.get_ref<Json::object_t&>().reserve(1);
        inputs["chatPre"] = port(std::move(link));
    }
    node["inputs"] = std::move(inputs);
    Json outputs = objectWithRoom(4);
    Json next;
    if (place != ChainPlace::last) {
        next = objectWithRoom(3);
        next["node"] = id + 1;
        next["input"] = "chatPre";
        next["data"] = Json::object();
    }
    outputs["chatNext"] = port(std::move(next));
    for (const char* name : {"cardNext", "funNext", "dataNext"}) outputs[name] = port(Json());
    node["outputs"] = std::move(outputs);
    Json position = Json::array();
    position.get_ref<Json::array_t&>().reserve(2);
    position.push_back(x);
    position.push_back(kNodeRow);
    node["position"] = std::move(position);
    return node;
}

CreativeBenchCompilation CreativeBenchCompiler::compile(const CreativeSpec& spec) const {
    CreativeBenchCompilation compilation;
    compilation.issues = CreativeBenchValidator().validate(spec);
    if (!compilation.issues.isEmpty()) return compilation;

    // The start node, a text node per text card, a prompt and a question per interactive card,
    // an image node per image, the summary and the end node.
    std::size_t nodeCount = 3;
    for (const CreativeCardPtr& card : spec.cards) {
        nodeCount += isInteractiveKind(card->kind)         ? 2
                     : card->kind == CreativeCardKind::end ? 0
                                                           : 1;
    }
    Json nodes = objectWithRoom(nodeCount);
    qint64 nextId = kStartNodeId;
    const auto add = [&nodes, &nextId](Json data, const char* label, const char* name,
                                       ChainPlace place = ChainPlace::middle) {
        const qint64 id = nextId++;
        nodes[std::to_string(id)] =
            _node(std::move(data), id, label, name, kNodeSpacing * (id - kStartNodeId), place);
    };
    Json startData = nodeData(nextId, 115, 5);
    startData["theme"] = 1;
    startData["validRounds"] = 1;
    startData["aliveTime"] = 0;
    startData["executeMode"] = 1;
    startData["text"] = "开始";
    add(std::move(startData), "开始", "start", ChainPlace::first);

    QString closingText;
    Json categories = Json::array();
    for (const CreativeCardPtr& cardPtr : spec.cards) {
        const CreativeCard& card = *cardPtr;
        switch (card.kind) {
            case CreativeCardKind::end:
                closingText = card.content;
                break;
            case CreativeCardKind::image:
                add(imageData(card, nextId), "图片", "image");
                break;
            case CreativeCardKind::text:
                add(textData(card, nextId), "文本", "text");
                break;
            default: {
                add(textData(card, nextId), "文本", "text");
                const InteractiveNodeKind kind = interactiveNodeKind(card.kind);
                const qint64 id = nextId;
                add(interactiveData(card, id, kind.nodeType), kind.name, kind.name);
                categories.push_back(summaryCategory(card, id));
                break;
            }
        }
    }
    if (!categories.empty()) {
        Json summary = nodeData(nextId, 121, 4);
        summary["text"] = jsonText(spec.title);
        summary["appendPrompts"] = false;
        summary["categories"] = std::move(categories);
        summary["custom"] = -1;
        add(std::move(summary), "总结", "summary");
    }
    Json endData = nodeData(nextId, 116, 4);
    endData["text"] =
        closingText.trimmed().isEmpty() ? Json(kDefaultClosingText) : jsonText(closingText);
    endData["confirm"] = "结束";
    endData["link"] = "";
    endData["img"] = "";
    add(std::move(endData), "结束语", "end", ChainPlace::last);

    Json graph = objectWithRoom(2);
    graph["id"] = kCreativeFlowGraphTag;
    graph["nodes"] = std::move(nodes);
    compilation.graph = std::move(graph);
    return compilation;
}

}  // namespace agent_benches
