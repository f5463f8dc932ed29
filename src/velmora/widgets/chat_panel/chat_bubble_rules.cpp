#include "velmora/widgets/chat_panel/chat_bubble_rules.h"

#include <cmath>

#include "framework/core/json/json_value_rules.h"
#include "framework/core/json/value_text.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/models/scenario_ui_document_cache.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/records/chat_message.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/parts/message_part.h"

namespace velmora {

namespace {

using framework::Json;
using framework::json::memberOrNull;
using framework::json::memberText;

const Json& metadataOf(const ChatMessage& message) {
    static const Json none;
    return message.metadata && message.metadata->is_object() ? *message.metadata : none;
}

QList<QString> textsAt(const Json& map, std::string_view key) {
    QList<QString> texts;
    const Json& list = memberOrNull(map, key);
    if (!list.is_array()) return texts;
    for (const Json& item : list) texts.append(framework::json::valueText(item));
    return texts;
}

std::optional<qint64> integerAt(const Json& map, std::string_view key) {
    return framework::json::wholeNumber(memberOrNull(map, key));
}

const Json& structuredOutputOf(const ChatMessage& message) {
    static const Json none;
    const Json& record = memberOrNull(metadataOf(message), "structuredOutput");
    return record.is_object() ? record : none;
}

const Json* firstPresent(std::initializer_list<const Json*> values) {
    for (const Json* value : values)
        if (value && !value->is_null()) return value;
    return nullptr;
}

}  // namespace

QString _displayContentForUserMessage(const ChatMessage& message) {
    const Json& metadata = metadataOf(message);
    const Json& input = memberOrNull(metadata, "careMurnInput");
    if (input.is_object()) {
        const QString text = memberText(input, "displayContent").value_or(QString()).trimmed();
        if (!text.isEmpty()) return text;
    }
    const QString text = memberText(metadata, "displayContent").value_or(QString()).trimmed();
    if (!text.isEmpty()) return text;
    return message.content.trimmed();
}

QList<Json> _extractAttachmentMetadata(const ChatMessage& message) {
    const Json& metadata = metadataOf(message);
    const Json& input = memberOrNull(metadata, "careMurnInput");
    const Json* list = nullptr;
    if (input.is_object() && memberOrNull(input, "attachments").is_array())
        list = &memberOrNull(input, "attachments");
    else if (memberOrNull(metadata, "attachments").is_array())
        list = &memberOrNull(metadata, "attachments");
    QList<Json> maps;
    if (!list) return maps;
    for (const Json& entry : *list)
        if (entry.is_object()) maps.append(entry);
    return maps;
}

std::shared_ptr<FilePart> _filePartFromAttachmentMetadata(const ChatMessage& message,
                                                          const Json& attachment) {
    const std::optional<QString> name = memberText(attachment, "name");
    const AttachmentViewModel model = AttachmentViewModel::fromMetadata(
        attachment, memberText(attachment, "mimeType"), memberText(attachment, "url"),
        name ? name : memberText(attachment, "filename"), AttachmentRoots{});
    const QDateTime created =
        QDateTime::fromString(memberText(attachment, "createdAt").value_or(QString()), Qt::ISODate);
    const QString fallbackId =
        memberText(attachment, "id")
            .value_or(memberText(attachment, "localPath")
                          .value_or(memberText(attachment, "sourcePath").value_or(message.id)));
    return std::make_shared<FilePart>(
        model.toFilePart(created.isValid() ? created : message.timestamp, fallbackId, message.id,
                         integerAt(attachment, "size")));
}

QList<std::shared_ptr<MessagePart>> _resolveRenderableParts(const ChatMessage& message) {
    QList<std::shared_ptr<MessagePart>> parts;
    if (message.parts && !message.parts->isEmpty()) {
        for (const Json& part : *message.parts) parts.append(MessagePart::fromJson(part));
        return parts;
    }
    if (!message.metadata) return parts;
    for (const Json& attachment : _extractAttachmentMetadata(message))
        parts.append(_filePartFromAttachmentMetadata(message, attachment));
    return parts;
}

QString _estimateReasoningTime(const QString& reasoning) {
    const qint64 seconds =
        std::clamp<qint64>(qint64(std::round(reasoning.size() / 150.0)), 1, 9999);
    if (seconds < 60) return QString::number(seconds) + u's';
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

std::optional<OutputEnvelope> structuredOutputEnvelope(const ChatMessage& message) {
    const Json& record = structuredOutputOf(message);
    if (!record.is_object()) return std::nullopt;
    if (memberText(record, "status") != u"completed") return std::nullopt;
    if (memberOrNull(record, "envelopeParsedSuccessfully") == Json(false)) return std::nullopt;
    const Json& envelope = memberOrNull(record, "envelope");
    const Json& parsed = memberOrNull(record, "parsedData");
    const Json* source = envelope.is_object() ? &envelope : parsed.is_object() ? &parsed : nullptr;
    if (!source) return std::nullopt;
    OutputEnvelopeParseResult result = OutputEnvelopeParser::parse(*source);
    if (!result.envelopeParsedSuccessfully || !result.envelope) return std::nullopt;
    return std::move(result.envelope);
}

bool _structuredOutputHidesRawText(const ChatMessage& message) {
    const std::optional<QString> policy = memberText(structuredOutputOf(message), "renderPolicy");
    return policy == u"hideRawJson" || policy == u"hide_raw_json";
}

std::optional<ScenarioUiRenderContext> scenarioUiContext(const ChatMessage& message) {
    if (!message.metadata) return std::nullopt;
    const Json& metadata = metadataOf(message);
    const Json& record = structuredOutputOf(message);
    const Json* ui =
        firstPresent({&memberOrNull(metadata, "scenarioUi"), &memberOrNull(record, "scenarioUi"),
                      &memberOrNull(record, "ui")});
    const std::optional<QString> status = memberText(record, "status");
    const bool accepted = record.is_object() && !record.empty() &&
                          (status == u"completed" || status == u"validation_failed");
    const bool uiMap = ui && ui->is_object();
    if (!uiMap && !accepted) return std::nullopt;

    // The scenario that stands for the message: found at "message://" and the message id, type 0,
    // not official, with a plain-text output contract; its UI document is the UI map.
    auto scenario = std::make_shared<VelmicScenario>();
    scenario->id = memberText(record, "scenarioId").value_or(message.id);
    scenario->name = memberText(record, "scenarioName").value_or(scenario->id);
    scenario->version = memberText(record, "scenarioVersion").value_or(QStringLiteral("0.0.0"));
    scenario->location = QStringLiteral("message://") + message.id;
    scenario->outputContract = VelmicScenarioOutputContract();
    if (uiMap) scenario->ui = *ui;
    const bool failed = status == u"validation_failed";
    // The flat panel shown when the UI value holds no document.
    auto spec = std::make_shared<ScenarioUiSpec>();
    spec->renderer = QStringLiteral("builtin.business_artifact_panel");
    spec->showRawJson = true;
    spec->title = memberText(record, "eventName")
                      .value_or(memberText(record, "schemaId").value_or(scenario->name));
    spec->subtitle =
        failed ? QStringLiteral("结构化结果校验失败") : QStringLiteral("结构化业务产物");
    spec->description = failed ? QStringLiteral("模型返回的数据不符合当前约束，建议重试。")
                               : QStringLiteral("结构化输出已沉淀为业务产物。");

    ScenarioUiRenderContext c;
    c.scenario = std::move(scenario);
    c.spec = std::move(spec);
    c.message = std::make_shared<const ChatMessage>(message);
    c.metadata = std::make_shared<const Json>(record.is_object() ? record : Json::object());
    if (uiMap) {
        static ScenarioUiDocumentCache documents;
        c.document = documents.decode(message.id, *ui);
    }
    // A mistyped legacy flag refuses the document's flat spec; the flat panel is shown instead
    // and the refusal is told among the context's errors.
    std::optional<QString> previewError;
    if (c.document) {
        try {
            c.spec = std::make_shared<const ScenarioUiSpec>(c.document->previewSpec());
        } catch (const framework::JsonDecodeError& e) {
            previewError = QString::fromUtf8(e.what());
        }
    }
    if (const Json* data =
            firstPresent({&memberOrNull(record, "parsedData"), &memberOrNull(record, "data"),
                          &memberOrNull(record, "parsedResult")}))
        c.data = std::make_shared<const Json>(*data);
    c.content = message.content;
    c.rawText = memberText(record, "rawText").value_or(message.content.trimmed());
    c.errors = textsAt(record, "errors") + textsAt(record, "validationErrors");
    if (previewError) c.errors.append(*previewError);
    c.warnings = textsAt(record, "warnings") + textsAt(record, "parseWarnings");
    c.validationFailed = failed;
    c.renderPolicy = memberText(record, "renderPolicy");
    c.previewMode = memberText(record, "previewMode");
    if (!c.previewMode) c.previewMode = memberText(record, "previewModeName");
    if (!c.previewMode) c.previewMode = memberText(record, "uiPreviewMode");
    // A chat shows the user the scenario as it runs; the workbench's structure view (document
    // counts, component library) only where the answer asks for it.
    if (!c.previewMode) c.previewMode = QStringLiteral("runtimeRun");
    return c;
}

}  // namespace velmora
