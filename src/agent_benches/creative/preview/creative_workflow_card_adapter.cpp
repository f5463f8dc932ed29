#include "agent_benches/creative/preview/creative_workflow_card_adapter.h"

#include <optional>

#include "agent_benches/creative/preview/creative_workflow_errors.h"
#include "agent_benches/creative/preview/local_creative_workflow_session.h"

namespace agent_benches {

namespace {

using models::LocalCardKind;
using models::LocalCardMessage;

struct NodeCardKind {
    qint64 nodeType;
    LocalCardKind kind;
};

constexpr NodeCardKind kNodeCardKinds[] = {
    {115, LocalCardKind::start},  {101, LocalCardKind::text},    {7, LocalCardKind::image},
    {200, LocalCardKind::select}, {201, LocalCardKind::input},   {204, LocalCardKind::date},
    {206, LocalCardKind::slider}, {121, LocalCardKind::summary}, {116, LocalCardKind::end},
};

std::optional<LocalCardKind> cardKindOf(qint64 nodeType) {
    for (const NodeCardKind& entry : kNodeCardKinds) {
        if (entry.nodeType == nodeType) return entry.kind;
    }
    return std::nullopt;
}

bool adapterTakesAnswer(LocalCardKind kind) {
    return kind == LocalCardKind::select || kind == LocalCardKind::input ||
           kind == LocalCardKind::slider || kind == LocalCardKind::date;
}

const Json* adapterMember(const Json& data, const char* key) {
    const auto it = data.find(key);
    return it == data.end() ? nullptr : &*it;
}

std::optional<QString> adapterText(const Json& data, const char* key) {
    const Json* value = adapterMember(data, key);
    if (!value || !value->is_string()) return std::nullopt;
    return framework::json::utf8Text(value->get_ref<const std::string&>());
}

std::optional<double> adapterNumber(const Json& data, const char* key) {
    const Json* value = adapterMember(data, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

QList<models::LocalCardOption> adapterOptions(const Json& data) {
    QList<models::LocalCardOption> options;
    const Json* list = adapterMember(data, "options");
    if (!list || !list->is_array()) return options;
    for (const Json& option : *list) {
        if (!option.is_object()) continue;
        options.append({adapterText(option, "text").value_or(QString()),
                        adapterText(option, "value").value_or(QString())});
    }
    return LocalCardMessage::withOptions(options);
}

// A text node that only says what the interactive node after it asks (its prompt, carrying the
// same text): the question shows that text itself, with its options.
bool atPrompt(const LocalCreativeWorkflowSession& session) {
    const CreativeWorkflowActiveNode node = session.activeNode();
    if (cardKindOf(node.nodeType) != LocalCardKind::text) return false;
    const std::optional<CreativeWorkflowActiveNode> question = session.followingNode();
    if (!question) return false;
    const std::optional<LocalCardKind> kind = cardKindOf(question->nodeType);
    return kind && adapterTakesAnswer(*kind) &&
           adapterText(question->data, "text") == adapterText(node.data, "text");
}

// Forward onto a prompt: on to its question.
void passPromptForward(LocalCreativeWorkflowSession& session) {
    if (!session.snapshot().completed && atPrompt(session)) session.next();
}

}  // namespace

CreativeWorkflowCardAdapter::CreativeWorkflowCardAdapter(
    std::unique_ptr<LocalCreativeWorkflowSession> session, QMap<QString, QUrl> resolvedAssets)
    : _session(std::move(session)), _resolvedAssets(std::move(resolvedAssets)) {
    _current = _project(*_session, _resolvedAssets);
}

CreativeWorkflowCardAdapter::~CreativeWorkflowCardAdapter() = default;

CreativeWorkflowCardAdapterOpenResult CreativeWorkflowCardAdapter::open(const Json& graph) {
    CreativeWorkflowSessionOpenResult opened = LocalCreativeWorkflowSession::open(graph);
    if (!opened.session) return {};
    return {std::unique_ptr<CreativeWorkflowCardAdapter>(
        new CreativeWorkflowCardAdapter(std::move(opened.session), {}))};
}

void CreativeWorkflowCardAdapter::_ensureUsable() const {
    if (_disposed) {
        throw CreativeWorkflowStateError(QStringLiteral("creative_workflow_card_adapter_disposed"));
    }
}

QCoro::Task<> CreativeWorkflowCardAdapter::start() {
    _ensureUsable();
    _session->start();
    passPromptForward(*_session);
    _emit();
    co_return;
}

QCoro::Task<> CreativeWorkflowCardAdapter::submit(models::LocalCardAction action) {
    _ensureUsable();
    if (_session->snapshot().completed) {
        throw CreativeWorkflowStateError(QStringLiteral("creative_workflow_completed"));
    }
    if (_current.kind == LocalCardKind::start) {
        _session->start();
        passPromptForward(*_session);
        _emit();
        co_return;
    }
    if (adapterTakesAnswer(_current.kind)) {
        if (!_current.key) {
            throw CreativeWorkflowStateError(QStringLiteral("creative_workflow_data_key_missing"));
        }
        _session->answer({*_current.key, action.answer.value_or(Json())});
    }
    _session->next();
    passPromptForward(*_session);
    _emit();
}

QCoro::Task<> CreativeWorkflowCardAdapter::back() {
    _ensureUsable();
    _session->back();
    // Back onto a prompt: past it to the card before, or, when none is before it, to the question
    // again.
    if (atPrompt(*_session)) {
        const qint64 prompt = _session->snapshot().nodeId;
        _session->back();
        if (_session->snapshot().nodeId == prompt) _session->next();
    }
    _emit();
    co_return;
}

QCoro::Task<> CreativeWorkflowCardAdapter::reset() {
    _ensureUsable();
    _session->reset();
    _emit();
    co_return;
}

void CreativeWorkflowCardAdapter::dispose() {
    if (_disposed) return;
    _disposed = true;
    _session->dispose();
    disconnect(this, &models::LocalCardMessageSource::messageAdded, nullptr, nullptr);
}

void CreativeWorkflowCardAdapter::_emit() {
    _current = _project(*_session, _resolvedAssets);
    Q_EMIT messageAdded(_current);
}

LocalCardMessage CreativeWorkflowCardAdapter::_project(const LocalCreativeWorkflowSession& session,
                                                       const QMap<QString, QUrl>& resolvedAssets) {
    const CreativeWorkflowSnapshot snapshot = session.snapshot();
    LocalCardMessage message;
    message.answers = snapshot.answers;
    if (snapshot.completed) {
        message.kind = LocalCardKind::completed;
        message.text = QStringLiteral("已完成");
        return message;
    }
    const CreativeWorkflowActiveNode node = session.activeNode();
    const std::optional<LocalCardKind> kind = cardKindOf(node.nodeType);
    if (!kind)
        throw CreativeWorkflowStateError(QStringLiteral("creative_workflow_node_unsupported"));
    const Json& data = node.data;
    message.kind = *kind;
    message.options = adapterOptions(data);
    message.key = adapterText(data, "key");
    if (const Json* ref = adapterMember(data, "assetRef"); ref && ref->is_object()) {
        if (const std::optional<QString> assetId = adapterText(*ref, "assetId")) {
            const auto it = resolvedAssets.constFind(*assetId);
            if (it != resolvedAssets.cend()) message.asset = it.value();
        }
    }
    if (message.kind == LocalCardKind::image && !message.asset) {
        throw CreativeWorkflowStateError(QStringLiteral("creative_asset.not_resolved"));
    }
    message.text = adapterText(data, "text").value_or(QString());
    const Json* max = adapterMember(data, "max");
    message.multiple = max && *max == -1;
    message.placeholder = adapterText(data, "placeholder");
    message.min = adapterNumber(data, "min");
    message.max = adapterNumber(data, "max");
    message.step = adapterNumber(data, "step");
    if (message.key) {
        const auto answer = snapshot.answers.constFind(*message.key);
        if (answer != snapshot.answers.cend()) {
            message.value = answer.value();
        } else if (const Json* initial = adapterMember(data, "value")) {
            message.value = *initial;
        }
    }
    message.altText = adapterText(data, "altText");
    return message;
}

}  // namespace agent_benches
