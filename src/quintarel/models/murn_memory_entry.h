#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"

namespace quintarel {

// One record of a Murn's memory/entries.jsonl: a bullet or paragraph of MEMORY.md with its kind
// and provenance.
struct MurnMemoryEntry {
    QString id;
    QString scope = QStringLiteral("personal");
    QString murnId;
    std::optional<QString> dirName;
    QString type = QStringLiteral("other");
    QString section = QStringLiteral("其他");
    QString content;
    double confidence = 0.7;
    double importance = 0.5;
    QList<qint64> sourceActivityIds;  // ascending, distinct
    std::optional<QString> agentId;
    QList<QString> skills;  // ascending, distinct
    std::optional<qint64> productLine;
    std::optional<qint64> languageType;
    QList<QString> domains;  // ascending, distinct
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> expiresAt;
    bool deleted = false;

    // Keys in the file's order; optional ones only when present, "deleted" only when true.
    framework::Json toJson() const;
    // Lenient: numbers may be numeric texts, lists are cleaned, missing dates are now. Throws
    // framework::JsonTypeError for a missing id or a text or flag key of the wrong kind.
    static MurnMemoryEntry fromJson(const framework::Json& json);

    bool operator==(const MurnMemoryEntry&) const = default;
};

// The records of an entries.jsonl text in file order: blank lines and JSON values that are no
// object are skipped, a broken line is skipped and its error added to `errors`. Never throws.
QList<MurnMemoryEntry> parseMemoryEntries(const QString& text, QStringList* errors = nullptr);
// One compact JSON object a line, "\n" after each; deleted records are left out.
QString formatMemoryEntries(const QList<MurnMemoryEntry>& entries);

}  // namespace quintarel
