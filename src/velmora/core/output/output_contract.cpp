#include "velmora/core/output/output_contract.h"

#include <QStringList>

namespace velmora {

using framework::Json;

std::optional<Json> toResponseFormat(const VelmicScenarioOutputContract& contract,
                                     const QString& fallbackName) {
    if (contract.format != ScenarioOutputFormat::json) return std::nullopt;
    const QString schemaId = contract.schemaId.value_or(QString()).trimmed();
    if (!contract.jsonSchema && !contract.strict) return Json{{"type", "json_object"}};
    return Json{{"type", "json_schema"},
                {"json_schema",
                 {{"name", schemaId.isEmpty() ? fallbackName : schemaId},
                  {"schema", contract.jsonSchema.value_or(Json{{"type", "object"}})},
                  {"strict", contract.strict}}}};
}

QString toSystemInstruction(const VelmicScenarioOutputContract& contract) {
    if (contract.format != ScenarioOutputFormat::json) return {};
    QString text = QStringLiteral(
        "Output must be valid JSON.\n"
        "Return JSON only, without markdown fences or prose.\n");
    const QString schemaId = contract.schemaId.value_or(QString()).trimmed();
    if (!schemaId.isEmpty()) text += QStringLiteral("Schema ID: ") + schemaId + QLatin1Char('\n');
    if (contract.strict) {
        text += QStringLiteral("Strict mode: extra text before or after JSON is not allowed.\n");
    }
    const QString eventName = contract.eventName.value_or(QString()).trimmed();
    if (!eventName.isEmpty())
        text += QStringLiteral("Event name: ") + eventName + QLatin1Char('\n');
    if (contract.jsonSchema) {
        text += QStringLiteral("Follow this JSON schema exactly:\n") +
                QString::fromStdString(contract.jsonSchema->dump()) + QLatin1Char('\n');
    }
    if (!contract.blocks.isEmpty()) {
        text += QStringLiteral("Allowed block types: ") +
                QStringList(contract.blocks).join(QStringLiteral(", ")) + QStringLiteral(".\n");
    }
    return text.trimmed();
}

std::optional<VelmicScenarioOutputContract> resolveOutputContract(
    const std::optional<VelmicScenarioOutputContract>& agent,
    const std::optional<VelmicScenarioOutputContract>& scenario,
    const std::optional<VelmicScenarioOutputContract>& singleMessage) {
    if (singleMessage) return singleMessage;
    if (agent) return agent;
    return scenario;
}

}  // namespace velmora
