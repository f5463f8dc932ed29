#include "agent_benches/creative/graph/creative_bench_decompiler.h"

#include <memory>
#include <utility>

namespace agent_benches {

namespace json = framework::json;

namespace {

constexpr qint64 kSummaryNodeType = 121;

bool isInteractiveNodeType(qint64 nodeType) {
    return nodeType == 200 || nodeType == 201 || nodeType == 204 || nodeType == 206;
}

CreativeNumber sliderNumber(const Json& data, const char* key) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_number()) {
        throw framework::JsonTypeError(key, std::string("Missing or invalid ") + key);
    }
    return CreativeNumber::fromJson(*it);
}

CreativeCard displayCard(QString key, CreativeCardKind kind, const Json& data) {
    CreativeCard card;
    card.cardKey = std::move(key);
    card.kind = kind;
    card.content = json::requireString(data, "text");
    return card;
}

CreativeCard imageCard(qint64 id, const Json& data) {
    CreativeCard card =
        displayCard(QStringLiteral("image-") + QString::number(id), CreativeCardKind::image, data);
    card.altText = json::requireString(data, "altText");
    const Json& asset = json::requireObject(data, "assetRef");
    card.assetRef = CreativeAssetRef{
        json::requireString(asset, "assetId"), json::requireString(asset, "revision"),
        json::requireString(asset, "digest"), json::requireString(asset, "mediaType")};
    for (const Json& lock : json::requireArray(data, "resourceLocks")) {
        json::expectObject(lock, "resourceLocks");
        card.resourceLocks.append(
            {json::requireString(lock, "source"), json::requireString(lock, "resourceId"),
             json::requireString(lock, "revision"), json::requireString(lock, "digest")});
    }
    return card;
}

}  // namespace

CreativeSpec CreativeBenchDecompiler::decode(const CreativeDraftDetail& draft) const {
    const std::optional<Json> graph = json::tryParse(draft.content.toUtf8());
    if (!graph) throw CreativeBenchDecompilationException("creative_bench.decompile.json_invalid");
    if (!graph->is_object()) {
        throw CreativeBenchDecompilationException("creative_bench.decompile.workflow_invalid");
    }
    const auto tag = graph->find("id");
    if (tag == graph->end() || *tag != kCreativeFlowGraphTag) {
        throw CreativeBenchDecompilationException("creative_bench.decompile.protocol_unsupported");
    }
    const CreativeWorkflowGraphValidation validation = _validator.validateChain(*graph);
    if (!validation.isValid()) {
        throw CreativeBenchDecompilationException("creative_bench.decompile.graph_invalid");
    }
    const QList<CreativeWorkflowNode>& nodes = validation.orderedNodes;
    const QHash<qint64, QString> meanings = _clinicalMeanings(nodes);

    QList<CreativeCardPtr> cards;
    for (qsizetype i = 1; i < nodes.size(); ++i) {
        const CreativeWorkflowNode& node = nodes[i];
        const Json& data = node.data();
        const QString id = QString::number(node.id);
        switch (node.nodeType) {
            case 116:
                cards.append(std::make_shared<const CreativeCard>(
                    displayCard(QStringLiteral("end-") + id, CreativeCardKind::end, data)));
                break;
            case 101: {
                // The text node the compiler writes before an interactive node is its prompt.
                const CreativeWorkflowNode* next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
                if (next && isInteractiveNodeType(next->nodeType) &&
                    next->data().value("text", Json()) == data.value("text", Json())) {
                    break;
                }
                cards.append(std::make_shared<const CreativeCard>(
                    displayCard(QStringLiteral("text-") + id, CreativeCardKind::text, data)));
                break;
            }
            case 7:
                cards.append(std::make_shared<const CreativeCard>(imageCard(node.id, data)));
                break;
            default:
                if (isInteractiveNodeType(node.nodeType)) {
                    const auto meaning = meanings.constFind(node.id);
                    cards.append(std::make_shared<const CreativeCard>(_interactiveStep(
                        meaning == meanings.cend() ? std::nullopt : std::optional(*meaning), data,
                        node.id, node.nodeType)));
                }
                break;
        }
    }

    CreativeSpec spec;
    spec.title = draft.metadata.name;
    spec.scenario = QStringLiteral("research");
    spec.intent = QStringLiteral("cloud-draft");
    spec.subtitle = draft.metadata.subName;
    spec.intro = draft.metadata.intro;
    spec.estimatedMinutes = draft.metadata.minutes.value_or(1);
    spec.cards = std::move(cards);
    spec.safety = {QStringLiteral("LOW"), false, false};

    const CreativeBenchCompilation recompiled = _compiler.compile(spec);
    if (!recompiled.graph || !_deepEquals(*recompiled.graph, *graph)) {
        throw CreativeBenchDecompilationException("creative_bench.decompile.not_canonical");
    }
    return spec;
}

QHash<qint64, QString> CreativeBenchDecompiler::_clinicalMeanings(
    const QList<CreativeWorkflowNode>& nodes) {
    const CreativeWorkflowNode* summary = nullptr;
    for (const CreativeWorkflowNode& node : nodes) {
        if (node.nodeType != kSummaryNodeType) continue;
        if (summary) throw std::logic_error("a flow graph with more than one summary node");
        summary = &node;
    }
    QHash<qint64, QString> meanings;
    if (!summary) return meanings;
    const auto categories = summary->data().find("categories");
    if (categories == summary->data().end() || !categories->is_array()) return meanings;
    for (const Json& category : *categories) {
        if (!category.is_object()) continue;
        const auto nodeId = category.find("nodeId");
        const auto label = category.find("label");
        if (nodeId == category.end() || !nodeId->is_number_integer() || label == category.end() ||
            !label->is_string() || label->get_ref<const std::string&>().empty()) {
            continue;
        }
        meanings.insert(nodeId->get<qint64>(),
                        framework::json::utf8Text(label->get_ref<const std::string&>()));
    }
    return meanings;
}

CreativeCard CreativeBenchDecompiler::_interactiveStep(
    const std::optional<QString>& clinicalMeaning, const Json& data, qint64 id, qint64 nodeType) {
    CreativeCard card;
    card.cardKey = QStringLiteral("field-") + QString::number(id);
    card.dataKey = json::requireString(data, "key");
    card.content = json::requireString(data, "text");
    card.clinicalMeaning = clinicalMeaning;
    if (const auto dims = data.find("dims"); dims != data.end() && dims->is_array()) {
        for (const Json& dim : *dims) card.dims.append(json::toString(dim, "dims"));
    }
    switch (nodeType) {
        case 200: {
            const auto max = data.find("max");
            const bool multiple = max != data.end() && max->is_number() && *max == -1;
            card.kind = multiple ? CreativeCardKind::multiSelect : CreativeCardKind::singleSelect;
            for (const Json& option : json::requireArray(data, "options")) {
                json::expectObject(option, "options");
                card.options.append({json::requireString(option, "text"),
                                     json::requireString(option, "value"),
                                     json::stringOr(option, "action", QStringLiteral("common"))});
            }
            break;
        }
        case 201:
            card.kind = CreativeCardKind::input;
            card.required = json::requireBool(data, "required");
            card.placeholder = json::optString(data, "placeholder");
            break;
        case 204:
            card.kind = CreativeCardKind::dateTime;
            card.datePicker = CreativeDatePicker{json::requireInt(data, "dateType"),
                                                 json::requireInt(data, "showType")};
            break;
        default:
            card.kind = CreativeCardKind::slider;
            card.slider = CreativeSlider{sliderNumber(data, "min"),
                                         sliderNumber(data, "max"),
                                         sliderNumber(data, "step"),
                                         sliderNumber(data, "value"),
                                         json::stringOr(data, "left", QStringLiteral("低")),
                                         json::stringOr(data, "right", QStringLiteral("高"))};
            break;
    }
    return card;
}

bool CreativeBenchDecompiler::_deepEquals(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // Keys are unique, so the entry at the same place, when its key matches, is the one a
        // search would find; a graph this compiler wrote keeps the order, and needs no search.
        auto same = b.begin();
        for (auto it = a.begin(); it != a.end(); ++it, ++same) {
            const Json* other = &same.value();
            if (same.key() != it.key()) {
                const auto found = b.find(it.key());
                if (found == b.end()) return false;
                other = &*found;
            }
            if (!_deepEquals(it.value(), *other)) return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!_deepEquals(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_number() && b.is_number()) {
        if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
        // The library compares a negative integer with a large unsigned one by casting.
        if (a.is_number_unsigned() != b.is_number_unsigned()) {
            const Json& s = a.is_number_unsigned() ? b : a;
            const Json& u = a.is_number_unsigned() ? a : b;
            return s.get<qint64>() >= 0 && quint64(s.get<qint64>()) == u.get<quint64>();
        }
    }
    return a == b;
}

}  // namespace agent_benches
