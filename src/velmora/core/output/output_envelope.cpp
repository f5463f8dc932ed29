#include "velmora/core/output/output_envelope.h"

#include "framework/core/json/json_text_form.h"
#include "velmora/core/utils/opt_text_form.h"

namespace velmora {

using framework::Json;

namespace {

constexpr OutputBlockType kKnownBlockTypes[] = {OutputBlockType::markdown, OutputBlockType::text,
                                                OutputBlockType::tag,      OutputBlockType::table,
                                                OutputBlockType::mermaid,  OutputBlockType::field,
                                                OutputBlockType::citation};

// A block's list of texts: texts as they are, objects by their "uri", else "label", else their
// own text form, anything else by its text form; not a list: empty.
QList<QString> blockTextList(const Json& j, const char* key) {
    QList<QString> out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const Json& item : *it) {
        if (item.is_object()) {
            out.append(
                optTextForm(item, "uri")
                    .value_or(
                        optTextForm(item, "label").value_or(framework::json::textForm(item))));
        } else {
            out.append(framework::json::textForm(item));
        }
    }
    return out;
}

// The envelope's own lists: each item's text form.
QList<QString> plainTextList(const Json& j, const char* key) {
    QList<QString> out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const Json& item : *it) out.append(framework::json::textForm(item));
    return out;
}

void putText(Json& j, const char* key, const std::optional<QString>& text) {
    if (text) j[key] = *text;
}

void putList(Json& j, const char* key, const QList<QString>& list) {
    if (!list.isEmpty()) j[key] = list;
}

bool isString(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string();
}

bool isArray(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_array();
}

// The errors of a known block's rules, in table order.
void checkBlock(const Json& block, OutputBlockType type, const QString& prefix,
                QList<QString>& errors) {
    switch (type) {
        case OutputBlockType::markdown:
        case OutputBlockType::text:
        case OutputBlockType::mermaid:
            if (!isString(block, "content"))
                errors.append(prefix + QStringLiteral(".content must be a string."));
            break;
        case OutputBlockType::tag:
            if (!isArray(block, "items"))
                errors.append(prefix + QStringLiteral(".items must be an array."));
            break;
        case OutputBlockType::table: {
            if (!isArray(block, "columns"))
                errors.append(prefix + QStringLiteral(".columns must be an array."));
            if (!isArray(block, "rows")) {
                errors.append(prefix + QStringLiteral(".rows must be an array."));
            } else {
                const Json& rows = block.at("rows");
                if (!std::all_of(rows.begin(), rows.end(),
                                 [](const Json& r) { return r.is_object(); })) {
                    errors.append(prefix + QStringLiteral(".rows must contain only objects."));
                }
            }
            break;
        }
        case OutputBlockType::field:
            if (optTextForm(block, "key").value_or(QString()).trimmed().isEmpty()) {
                errors.append(prefix + QStringLiteral(".key must be a non-empty string."));
            }
            if (!block.contains("value"))
                errors.append(prefix + QStringLiteral(".value is required."));
            break;
        case OutputBlockType::citation: {
            if (!isString(block, "content"))
                errors.append(prefix + QStringLiteral(".content must be a string."));
            const auto refs = block.find("sourceRefs");
            if (refs != block.end() && !refs->is_null() && !refs->is_array()) {
                errors.append(prefix + QStringLiteral(".sourceRefs must be an array."));
            }
            break;
        }
        case OutputBlockType::unknown:
            break;
    }
}

}  // namespace

QString outputBlockTypeName(OutputBlockType type) {
    switch (type) {
        case OutputBlockType::markdown:
            return QStringLiteral("markdown");
        case OutputBlockType::text:
            return QStringLiteral("text");
        case OutputBlockType::tag:
            return QStringLiteral("tag");
        case OutputBlockType::table:
            return QStringLiteral("table");
        case OutputBlockType::mermaid:
            return QStringLiteral("mermaid");
        case OutputBlockType::field:
            return QStringLiteral("field");
        case OutputBlockType::citation:
            return QStringLiteral("citation");
        case OutputBlockType::unknown:
            return QStringLiteral("unknown");
    }
    return {};
}

OutputBlock OutputBlock::fromJson(const Json& j) {
    OutputBlock block;
    const std::optional<QString> typeText = optTextForm(j, "type");
    const QString lower = typeText.value_or(QString()).toLower();
    for (OutputBlockType known : kKnownBlockTypes) {
        if (lower == outputBlockTypeName(known)) block.type = known;
    }
    if (block.type == OutputBlockType::unknown) {
        block.rawType = typeText;
        block.extra = j;
    }
    block.content = optTextForm(j, "content");
    block.label = optTextForm(j, "label");
    block.severity = optTextForm(j, "severity");
    block.items = blockTextList(j, "items");
    block.columns = blockTextList(j, "columns");
    if (const auto rows = j.find("rows"); rows != j.end() && rows->is_array()) {
        for (const Json& row : *rows) {
            if (row.is_object()) block.rows.append(row);
        }
    }
    block.key = optTextForm(j, "key");
    if (const auto value = j.find("value"); value != j.end() && !value->is_null()) {
        block.value = *value;
    }
    if (const auto editable = j.find("editable"); editable != j.end()) {
        block.editable = *editable == Json(true);
    }
    block.sourceRefs = blockTextList(j, "sourceRefs");
    return block;
}

Json OutputBlock::toJson() const {
    Json j = Json::object();
    j["type"] = rawType.value_or(outputBlockTypeName(type));
    putText(j, "content", content);
    putText(j, "label", label);
    putText(j, "severity", severity);
    putList(j, "items", items);
    putList(j, "columns", columns);
    if (!rows.isEmpty()) j["rows"] = rows;
    putText(j, "key", key);
    if (value) j["value"] = *value;
    if (editable) j["editable"] = true;
    putList(j, "sourceRefs", sourceRefs);
    if (type == OutputBlockType::unknown && extra && extra->is_object()) {
        for (auto it = extra->begin(); it != extra->end(); ++it) j[it.key()] = it.value();
    }
    return j;
}

Json OutputEnvelope::toJson() const {
    Json j = Json::object();
    j["schemaVersion"] = schemaVersion;
    putText(j, "outputId", outputId);
    putText(j, "runId", runId);
    putText(j, "stage", stage);
    putText(j, "agentId", agentId);
    putText(j, "status", status);
    Json list = Json::array();
    for (const OutputBlock& block : blocks) list.push_back(block.toJson());
    j["blocks"] = std::move(list);
    j["structuredData"] = structuredData;
    j["sourceRefs"] = sourceRefs;
    j["warnings"] = warnings;
    putText(j, "rawText", rawText);
    return j;
}

OutputEnvelopeParseResult OutputEnvelopeParser::parse(const Json& value) {
    OutputEnvelopeParseResult result;
    if (!value.is_object()) {
        result.errors = {QStringLiteral("Output envelope must be a JSON object.")};
        return result;
    }
    const auto blocks = value.find("blocks");
    const bool noBlocks = blocks == value.end() || blocks->is_null();
    const auto sections = value.find("sections");
    if (noBlocks && optTextForm(value, "stage") == QStringLiteral("documents") &&
        sections != value.end() && sections->is_array() && value.contains("importability")) {
        result.envelopeParsedSuccessfully = true;
        result.legacyResult = value;
        result.blockParseWarnings = {
            QStringLiteral("Document-specific output retained without converting to blocks.")};
        return result;
    }
    if (noBlocks || !blocks->is_array()) {
        result.errors = {QStringLiteral("Output envelope must contain a blocks array.")};
        return result;
    }

    OutputEnvelope envelope;
    for (size_t i = 0; i < blocks->size(); ++i) {
        const Json& item = (*blocks)[i];
        const QString prefix = QStringLiteral("blocks[%1]").arg(i);
        if (!item.is_object()) {
            result.errors.append(prefix + QStringLiteral(" must be an object."));
            continue;
        }
        OutputBlock block = OutputBlock::fromJson(item);
        if (block.type == OutputBlockType::unknown) {
            result.blockParseWarnings.append(
                prefix + QStringLiteral(" has unknown type \"%1\"; using fallback rendering.")
                             .arg(block.rawType.value_or(QString())));
        } else {
            checkBlock(item, block.type, prefix, result.errors);
        }
        envelope.blocks.append(std::move(block));
    }
    envelope.schemaVersion = optTextForm(value, "schemaVersion").value_or(QStringLiteral("1.0"));
    envelope.outputId = optTextForm(value, "outputId");
    envelope.runId = optTextForm(value, "runId");
    envelope.stage = optTextForm(value, "stage");
    envelope.agentId = optTextForm(value, "agentId");
    envelope.status = optTextForm(value, "status");
    if (const auto data = value.find("structuredData"); data != value.end() && data->is_object()) {
        envelope.structuredData = *data;
    }
    envelope.sourceRefs = plainTextList(value, "sourceRefs");
    envelope.warnings = plainTextList(value, "warnings");
    envelope.rawText = optTextForm(value, "rawText");
    result.envelopeParsedSuccessfully = result.errors.isEmpty();
    result.envelope = std::move(envelope);
    return result;
}

}  // namespace velmora
