#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

enum class OutputBlockType { markdown, text, tag, table, mermaid, field, citation, unknown };

// The type text a block is written with ("markdown", …, "unknown").
QString outputBlockTypeName(OutputBlockType type);

// One display block of an output envelope. Reading is lenient: texts are the values' text
// forms, lists keep what they can. A block of an unknown type keeps its whole object (extra)
// and writes it back unchanged.
struct OutputBlock {
    OutputBlockType type = OutputBlockType::unknown;
    std::optional<QString> rawType;  // the type text, only for an unknown block
    std::optional<QString> content;
    std::optional<QString> label;
    std::optional<QString> severity;
    QList<QString> items;
    QList<QString> columns;
    QList<framework::Json> rows;  // objects
    std::optional<QString> key;
    std::optional<framework::Json> value;
    bool editable = false;
    QList<QString> sourceRefs;
    std::optional<framework::Json> extra;  // the block object, only for an unknown block

    // `j` must be an object.
    static OutputBlock fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const OutputBlock&) const = default;
};

// Structured agent output meant for display: identifying fields, typed blocks and free data.
struct OutputEnvelope {
    QString schemaVersion = QStringLiteral("1.0");
    std::optional<QString> outputId;
    std::optional<QString> runId;
    std::optional<QString> stage;
    std::optional<QString> agentId;
    std::optional<QString> status;
    QList<OutputBlock> blocks;
    framework::Json structuredData = framework::Json::object();
    QList<QString> sourceRefs;
    QList<QString> warnings;
    std::optional<QString> rawText;

    // "schemaVersion", "blocks", "structuredData", "sourceRefs" and "warnings" always; the
    // optional texts when present; in field order.
    framework::Json toJson() const;

    bool operator==(const OutputEnvelope&) const = default;
};

struct OutputEnvelopeParseResult {
    bool envelopeParsedSuccessfully = false;
    std::optional<OutputEnvelope> envelope;       // also when errors were found
    std::optional<framework::Json> legacyResult;  // a document result, kept as it came
    QList<QString> errors;
    QList<QString> blockParseWarnings;

    bool operator==(const OutputEnvelopeParseResult&) const = default;
};

// Checks a model's envelope block by block and builds the record. Never throws.
class OutputEnvelopeParser {
public:
    static OutputEnvelopeParseResult parse(const framework::Json& value);
};

}  // namespace velmora
