#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

enum class StructuredOutputParseStrategy { direct, fencedBlock, braceSlice };

// "direct", "fencedBlock" or "braceSlice".
QString structuredOutputParseStrategyName(StructuredOutputParseStrategy strategy);

struct StructuredOutputParseResult {
    bool parsedSuccessfully = false;
    std::optional<framework::Json> parsedData;  // also set when strict mode refused it
    QString normalizedText;
    std::optional<StructuredOutputParseStrategy> strategy;
    QList<QString> warnings;
    QList<QString> errors;

    bool operator==(const StructuredOutputParseResult&) const = default;
};

// Pulls JSON out of a model's answer: the whole trimmed text, else the first fenced code block,
// else the slice from the first "{" to the last "}". Never throws.
class StructuredOutputParser {
public:
    // In strict mode only the whole text may succeed; JSON found another way is refused (its
    // value still in parsedData).
    static StructuredOutputParseResult parse(const QString& text, bool strict);
};

}  // namespace velmora
