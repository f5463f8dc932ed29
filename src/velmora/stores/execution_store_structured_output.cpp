// Structured output resolution of ExecutionStore.
#include <QFileInfo>
#include <QStringList>

#include "framework/core/clock.h"
#include "velmora/core/eventbus/event_streams.h"
#include "velmora/core/output/output_contract.h"
#include "velmora/core/output/output_envelope.h"
#include "velmora/core/output/structured_output_parser.h"
#include "velmora/core/output/structured_output_validator.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/session/session_message.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

using framework::Json;

namespace {

Json recordTextList(const QList<QString>& texts) {
    Json list = Json::array();
    for (const QString& text : texts) list.push_back(text);
    return list;
}

Json recordText(const std::optional<QString>& text) { return text ? Json(*text) : Json(nullptr); }

bool looksLikeEnvelopeOrLegacyDocument(const Json& map) {
    if (map.contains("blocks")) return true;
    const auto stage = map.find("stage");
    const auto sections = map.find("sections");
    if (stage != map.end() && stage->is_string() &&
        stage->get<QString>() == QStringLiteral("documents") && sections != map.end() &&
        sections->is_array())
        return map.contains("importability");
    return false;
}

QString validationMessage(const VelmicScenarioOutputContract& contract,
                          const QList<QString>& errors) {
    if (contract.renderPolicy == ScenarioRenderPolicy::showValidationError && !errors.isEmpty()) {
        return QStringLiteral("模型返回的结构化结果不符合当前模式要求：") +
               QStringList(errors.mid(0, 3)).join(QStringLiteral("；"));
    }
    return QStringLiteral("模型返回的数据格式不符合当前模式要求，请点击重试。");
}

// A saved chat keeps the record in the message's metadata ({"structuredOutput": record}), whose
// server copy nests kServerMessageStateLevels further down: a member of the record may nest as
// deep as both copies read back.
constexpr int kRecordMemberNesting = kMessageFieldNesting - 2;

// An answer nested deeper than the saved chat reads back is refused here instead of lost when
// the chat is opened again.
void refuseUnsavable(StructuredOutputParseResult& parse) {
    if (!parse.parsedData) return;
    if (framework::json::nestingOf(*parse.parsedData) <= kRecordMemberNesting) return;
    parse.parsedSuccessfully = false;
    parse.parsedData.reset();
    parse.errors.append(
        QStringLiteral("Model output is nested too deeply to be saved with the chat."));
}

// Leaves out of the record each member (the scenario's UI above all) too deep to be read back
// with the chat, so that it never takes the answer and the rest of the message with it.
void leaveOutUnsavable(Json& record) {
    for (auto it = record.begin(); it != record.end();) {
        if (framework::json::nestingOf(it.value()) <= kRecordMemberNesting) {
            ++it;
            continue;
        }
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral(
                   "Structured output of %1: left out \"%2\", nested deeper than the "
                   "saved chat reads back (%3 levels)")
                   .arg(framework::json::utf8Text(record.value("scenarioId", std::string())),
                        framework::json::utf8Text(it.key()))
                   .arg(kRecordMemberNesting);
        it = record.erase(it);
    }
}

}  // namespace

QCoro::Task<std::optional<_StructuredOutputOutcome>> ExecutionStore::_resolveStructuredOutput(
    const Iteration& iteration, QString rawText, QDateTime startTime) {
    const std::optional<VelmicScenario> scenario =
        iteration.resolution ? std::optional(iteration.resolution->scenario) : std::nullopt;
    const bool given = iteration.contract.has_value();
    const std::optional<VelmicScenarioOutputContract> contract =
        given ? iteration.contract : (scenario ? scenario->outputContract : std::nullopt);
    if (!contract || contract->format != ScenarioOutputFormat::json) co_return std::nullopt;
    if (!given && scenarioDeclaresDeliveryTool(scenario)) co_return std::nullopt;

    const QString scenarioId =
        scenario ? scenario->id : iteration.agentId.value_or(QStringLiteral("agent_output"));
    const QString scenarioName =
        scenario ? scenario->name : iteration.agentId.value_or(QStringLiteral("Agent output"));
    StructuredOutputParseResult parse = StructuredOutputParser::parse(rawText, contract->strict);
    refuseUnsavable(parse);
    std::optional<QString> directory;
    if (scenario && !scenario->location.isEmpty())
        directory = QFileInfo(scenario->location).absolutePath();
    const OutputSchemaResolution schema =
        _schemaLoader.resolve(contract->jsonSchema, directory, contract->schemaId);
    const bool unavailable =
        contract->schemaId && !contract->schemaId->trimmed().isEmpty() && !schema.schema;
    QList<QString> schemaErrors;
    if (unavailable && schema.error) schemaErrors.append(*schema.error);

    std::optional<OutputEnvelopeParseResult> envelope;
    if (parse.parsedSuccessfully && parse.parsedData && parse.parsedData->is_object() &&
        looksLikeEnvelopeOrLegacyDocument(*parse.parsedData))
        envelope = OutputEnvelopeParser::parse(*parse.parsedData);
    const QList<QString> blockErrors = envelope ? envelope->errors : QList<QString>{};

    bool validated = false;
    QList<QString> validationErrors;
    if (parse.parsedSuccessfully && !unavailable) {
        const auto validation =
            StructuredOutputValidator::validate(*parse.parsedData, schema.schema);
        validated = validation.validatedSuccessfully;
        validationErrors = validation.errors;
    }
    QList<QString> errors = schemaErrors;
    if (parse.parsedSuccessfully && !unavailable) errors.append(validationErrors);
    if (!parse.parsedSuccessfully) errors.append(parse.errors);
    errors.append(blockErrors);

    Json record = Json::object();
    record["scenarioId"] = scenarioId;
    record["scenarioName"] = scenarioName;
    if (scenario) record["scenarioVersion"] = scenario->version;
    if (scenario && scenario->ui) record["scenarioUi"] = *scenario->ui;
    record["format"] = "json";
    record["schemaId"] = recordText(contract->schemaId);
    record["schemaSource"] = outputSchemaSourceName(schema.source);
    if (unavailable) record["schemaUnavailable"] = true;
    if (!schemaErrors.isEmpty()) record["schemaErrors"] = recordTextList(schemaErrors);
    if (envelope && envelope->envelope) record["envelope"] = envelope->envelope->toJson();
    if (envelope) record["envelopeParsedSuccessfully"] = envelope->envelopeParsedSuccessfully;
    if (envelope && envelope->legacyResult) record["isLegacyDocumentResult"] = true;
    if (envelope && !envelope->blockParseWarnings.isEmpty())
        record["blockParseWarnings"] = recordTextList(envelope->blockParseWarnings);
    if (!blockErrors.isEmpty()) record["blockParseErrors"] = recordTextList(blockErrors);
    record["eventName"] = recordText(contract->eventName);
    record["strict"] = contract->strict;
    record["renderPolicy"] = scenarioRenderPolicyName(contract->renderPolicy);
    record["providerId"] = iteration.providerId;
    record["modelId"] = iteration.modelId;
    record["rawText"] = rawText;
    record["normalizedText"] = parse.normalizedText;
    record["parseStrategy"] =
        parse.strategy ? Json(structuredOutputParseStrategyName(*parse.strategy)) : Json(nullptr);
    record["parseWarnings"] = recordTextList(parse.warnings);
    record["validationErrors"] = recordTextList(errors);
    record["parsedData"] =
        parse.parsedData && parse.parsedSuccessfully ? *parse.parsedData : Json(nullptr);
    record["parsedSuccessfully"] = parse.parsedSuccessfully;
    record["validatedSuccessfully"] = validated;
    record["processedAt"] = framework::Clock::now().toLocalTime().toString(Qt::ISODateWithMs);
    leaveOutUnsavable(record);

    WorkflowEventStream& workflow = EventStreamManager::instance().workflow;
    const bool success =
        parse.parsedSuccessfully && !unavailable && validated && blockErrors.isEmpty();
    if (success) {
        record["status"] = "completed";
        workflow.emitStructuredOutputCompleted(iteration.placeholderId, record, scenarioId,
                                               startTime);
        const QString text = contract->renderPolicy == ScenarioRenderPolicy::hideRawJson
                                 ? QStringLiteral("已生成结构化结果。")
                                 : rawText;
        co_return _StructuredOutputOutcome{text, record};
    }
    workflow.emitStructuredOutputValidationFailed(errors, iteration.placeholderId, scenarioId,
                                                  startTime);
    record["status"] = "validation_failed";
    record["errors"] = recordTextList(errors);
    co_return _StructuredOutputOutcome{validationMessage(*contract, errors), record};
}

}  // namespace velmora
