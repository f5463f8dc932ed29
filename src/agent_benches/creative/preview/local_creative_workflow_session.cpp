#include "agent_benches/creative/preview/local_creative_workflow_session.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <string>

#include "agent_benches/creative/preview/creative_workflow_errors.h"
#include "agent_benches/creative/spec/creative_spec.h"

namespace agent_benches {

namespace {

constexpr qint64 kSelectNode = 200;
constexpr qint64 kInputNode = 201;
constexpr qint64 kDateNode = 204;
constexpr qint64 kSliderNode = 206;
constexpr qint64 kSessionEndNode = 116;
// How far (value − min) ÷ step may sit from a whole number: 0.3 ÷ 0.1 is 2.9999999999999996.
constexpr double kStepTolerance = 1e-9;

bool isInteractiveNode(qint64 nodeType) {
    return nodeType == kSelectNode || nodeType == kInputNode || nodeType == kDateNode ||
           nodeType == kSliderNode;
}

QString sessionText(const Json& value) {
    return framework::json::utf8Text(value.get_ref<const std::string&>());
}

// The "value" of every option; a malformed option fails every answer to the node.
QSet<QString> sessionOptionValues(const Json& data) {
    QSet<QString> values;
    for (const Json& option : data["options"]) {
        const auto it = option.is_object() ? option.find("value") : option.end();
        if (!option.is_object() || it == option.end() || !it->is_string()) {
            throw CreativeWorkflowTypeError("select option without a text value");
        }
        values.insert(sessionText(*it));
    }
    return values;
}

bool sessionIsMultiple(const Json& data) { return data["max"] != 1; }

struct AnswerRule {
    qint64 nodeType;
    bool (*applies)(const Json& data);
    const char* code;
    // The normalised answer, or nothing when the value is refused.
    std::optional<Json> (*normalize)(const Json& data, const Json& value);
};

const AnswerRule kAnswerRules[] = {
    {kInputNode, [](const Json&) { return true; }, "input_answer_invalid",
     [](const Json& data, const Json& value) -> std::optional<Json> {
         if (!value.is_string()) return std::nullopt;
         if (sessionText(value).toUcs4().size() > data["max"].get<qint64>()) return std::nullopt;
         return value;
     }},
    {kSelectNode, [](const Json& data) { return !sessionIsMultiple(data); },
     "select_answer_invalid",
     [](const Json& data, const Json& value) -> std::optional<Json> {
         const QSet<QString> values = sessionOptionValues(data);
         if (!value.is_string() || !values.contains(sessionText(value))) return std::nullopt;
         return value;
     }},
    {kSelectNode, sessionIsMultiple, "multi_select_answer_invalid",
     [](const Json& data, const Json& value) -> std::optional<Json> {
         const QSet<QString> values = sessionOptionValues(data);
         if (!value.is_array()) return std::nullopt;
         QStringList chosen;
         for (const Json& element : value) {
             if (!element.is_string() || !values.contains(sessionText(element)))
                 return std::nullopt;
             if (!chosen.contains(sessionText(element))) chosen.append(sessionText(element));
         }
         // QString orders by UTF-16 code units.
         std::sort(chosen.begin(), chosen.end());
         Json list = Json::array();
         for (const QString& text : chosen) list.push_back(text);
         return list;
     }},
    {kDateNode, [](const Json&) { return true; }, "date_answer_invalid",
     [](const Json&, const Json& value) -> std::optional<Json> {
         if (!value.is_string()) return std::nullopt;
         const QString text = sessionText(value);
         if (QDate::fromString(text, Qt::ISODate).isValid() ||
             QDateTime::fromString(text, Qt::ISODate).isValid() ||
             QDateTime::fromString(text, Qt::ISODateWithMs).isValid()) {
             return value;
         }
         return std::nullopt;
     }},
    {kSliderNode, [](const Json&) { return true; }, "slider_answer_invalid",
     [](const Json& data, const Json& value) -> std::optional<Json> {
         if (!value.is_number()) return std::nullopt;
         const CreativeNumber number = CreativeNumber::fromJson(value);
         const CreativeNumber min = CreativeNumber::fromJson(data["min"]);
         // The range is checked exactly; only the step tolerates rounding.
         if (!(number >= min) || !(number <= CreativeNumber::fromJson(data["max"]))) {
             return std::nullopt;
         }
         const double steps = (number.toDouble() - min.toDouble()) / data["step"].get<double>();
         if (!(std::abs(steps - std::round(steps)) < kStepTolerance)) return std::nullopt;
         return value;
     }},
};

bool isMissingAnswer(const Json* answer) {
    if (!answer) return true;
    if (answer->is_string()) return sessionText(*answer).trimmed().isEmpty();
    if (answer->is_array()) return answer->empty();
    return false;
}

}  // namespace

LocalCreativeWorkflowSession::LocalCreativeWorkflowSession(
    const Json& graph, CreativeWorkflowGraphValidation validation)
    : _graph(graph),
      _nodes(std::move(validation.orderedNodes)),
      _digest(validation.digest.value_or(QString())) {
    const Json& nodes = _graph["nodes"];
    for (CreativeWorkflowNode& node : _nodes) node.record = &nodes[std::to_string(node.id)];
}

CreativeWorkflowSessionOpenResult LocalCreativeWorkflowSession::open(const Json& graph) {
    CreativeWorkflowGraphValidation validation = CreativeWorkflowGraphValidator().validate(graph);
    CreativeWorkflowSessionOpenResult result;
    if (!validation.isValid()) {
        result.issues = std::move(validation.issues);
        return result;
    }
    result.session.reset(new LocalCreativeWorkflowSession(graph, std::move(validation)));
    return result;
}

void LocalCreativeWorkflowSession::_ensureUsable() const {
    if (_disposed) throw CreativeWorkflowStateError(QStringLiteral("session_disposed"));
}

void LocalCreativeWorkflowSession::_ensureStarted() const {
    _ensureUsable();
    if (!_started) throw CreativeWorkflowStateError(QStringLiteral("session_not_started"));
}

void LocalCreativeWorkflowSession::start() {
    _ensureUsable();
    if (_started) return;
    _started = true;
    if (_nodes.size() > 1) _cursor = 1;
}

void LocalCreativeWorkflowSession::next() {
    _ensureStarted();
    if (_completed) return;
    const CreativeWorkflowNode& node = _nodes[_cursor];
    _ensureRequiredAnswer(node);
    if (node.nodeType == kSessionEndNode) {
        _completed = true;
    } else {
        ++_cursor;
    }
}

void LocalCreativeWorkflowSession::answer(const CreativeWorkflowAnswer& answer) {
    _ensureStarted();
    const CreativeWorkflowNode& node = _nodes[_cursor];
    const Json& data = node.data();
    const auto key = data.find("key");
    if (!isInteractiveNode(node.nodeType) || key == data.end() || !key->is_string() ||
        sessionText(*key) != answer.dataKey) {
        throw CreativeWorkflowArgumentError(QStringLiteral("dataKey"), Json(answer.dataKey),
                                            QStringLiteral("Answer does not match active node"));
    }
    _answers.insert(answer.dataKey, _normalizeAnswer(node, answer.value));
}

Json LocalCreativeWorkflowSession::_normalizeAnswer(const CreativeWorkflowNode& node,
                                                    const Json& value) {
    const Json& data = node.data();
    for (const AnswerRule& rule : kAnswerRules) {
        if (rule.nodeType != node.nodeType || !rule.applies(data)) continue;
        std::optional<Json> normalized = rule.normalize(data, value);
        if (!normalized) {
            throw CreativeWorkflowArgumentError(QStringLiteral("value"), value,
                                                QLatin1String(rule.code));
        }
        return std::move(*normalized);
    }
    throw CreativeWorkflowArgumentError(QStringLiteral("value"), value,
                                        QStringLiteral("node_not_interactive"));
}

void LocalCreativeWorkflowSession::_ensureRequiredAnswer(const CreativeWorkflowNode& node) const {
    const Json& data = node.data();
    const bool required = node.nodeType == kSelectNode || node.nodeType == kDateNode ||
                          node.nodeType == kSliderNode ||
                          (node.nodeType == kInputNode && data["required"] == true);
    if (!required) return;
    const auto it = _answers.constFind(sessionText(data["key"]));
    if (isMissingAnswer(it == _answers.cend() ? nullptr : &it.value())) {
        throw CreativeWorkflowStateError(QStringLiteral("answer_required"));
    }
}

void LocalCreativeWorkflowSession::back() {
    _ensureStarted();
    if (_cursor <= 1) return;
    _completed = false;
    --_cursor;
}

void LocalCreativeWorkflowSession::reset() {
    _ensureUsable();
    _answers.clear();
    _started = false;
    _completed = false;
    _cursor = 0;
}

void LocalCreativeWorkflowSession::dispose() {
    _answers.clear();
    _disposed = true;
}

CreativeWorkflowSnapshot LocalCreativeWorkflowSession::snapshot() const {
    return {_nodes[_cursor].id, _answers, _completed};
}

CreativeWorkflowActiveNode LocalCreativeWorkflowSession::activeNode() const {
    const CreativeWorkflowNode& node = _nodes[_cursor];
    return {node.id, node.nodeType, node.data()};
}

std::optional<CreativeWorkflowActiveNode> LocalCreativeWorkflowSession::followingNode() const {
    if (_cursor + 1 >= _nodes.size()) return std::nullopt;
    const CreativeWorkflowNode& node = _nodes[_cursor + 1];
    return CreativeWorkflowActiveNode{node.id, node.nodeType, node.data()};
}

}  // namespace agent_benches
