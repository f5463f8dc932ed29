#include "velmora/core/output/structured_output_parser.h"

#include <QRegularExpression>

namespace velmora {

using framework::Json;

QString structuredOutputParseStrategyName(StructuredOutputParseStrategy strategy) {
    switch (strategy) {
        case StructuredOutputParseStrategy::direct:
            return QStringLiteral("direct");
        case StructuredOutputParseStrategy::fencedBlock:
            return QStringLiteral("fencedBlock");
        case StructuredOutputParseStrategy::braceSlice:
            return QStringLiteral("braceSlice");
    }
    return {};
}

namespace {

std::optional<QString> fencedCandidate(const QString& text) {
    static const QRegularExpression fence(
        QStringLiteral("```(?:json)?\\s*([\\s\\S]*?)```"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const auto match = fence.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).trimmed();
}

std::optional<QString> braceCandidate(const QString& text) {
    const qsizetype first = text.indexOf(QLatin1Char('{'));
    const qsizetype last = text.lastIndexOf(QLatin1Char('}'));
    if (first < 0 || first >= last) return std::nullopt;
    return text.mid(first, last - first + 1).trimmed();
}

}  // namespace

StructuredOutputParseResult StructuredOutputParser::parse(const QString& text, bool strict) {
    StructuredOutputParseResult result;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        result.errors = {QStringLiteral("Model returned an empty response.")};
        return result;
    }
    using Strategy = StructuredOutputParseStrategy;
    const std::pair<Strategy, std::optional<QString>> candidates[] = {
        {Strategy::direct, trimmed},
        {Strategy::fencedBlock, fencedCandidate(trimmed)},
        {Strategy::braceSlice, braceCandidate(trimmed)},
    };
    QList<QString> warnings;
    for (const auto& [strategy, candidate] : candidates) {
        if (!candidate || candidate->trimmed().isEmpty()) continue;
        const QByteArray utf8 = candidate->toUtf8();
        std::optional<Json> value = framework::json::tryParse(utf8);
        if (!value) {
            warnings.append(QStringLiteral("Failed parsing with ") +
                            structuredOutputParseStrategyName(strategy) + QStringLiteral(": ") +
                            framework::json::parseError(utf8));
            continue;
        }
        result.parsedData = std::move(*value);
        result.normalizedText = *candidate;
        result.strategy = strategy;
        if (strategy != Strategy::direct && strict) {
            result.errors = {QStringLiteral(
                "Strict JSON output required, but the model added non-JSON wrapper text.")};
            return result;
        }
        if (strategy != Strategy::direct) {
            warnings.append(QStringLiteral("Recovered JSON using ") +
                            structuredOutputParseStrategyName(strategy) +
                            QStringLiteral(" extraction."));
        }
        result.parsedSuccessfully = true;
        result.warnings = warnings;
        return result;
    }
    result.normalizedText = trimmed;
    result.warnings = warnings;
    result.errors = {QStringLiteral("Model output is not valid JSON.")};
    return result;
}

}  // namespace velmora
