#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The strict value readers and the file form shared by the research bench's documents.
namespace agent_benches::scholar_json {

// A JSON integer within qint64; none for a real (1.0 included), a text or anything else.
std::optional<qint64> integerOf(const framework::Json& value);
std::optional<QString> textOf(const framework::Json& value);
// An ISO-8601 text as a UTC time; none when it does not parse.
std::optional<QDateTime> isoTimeOf(const QString& text);
// The time in UTC with milliseconds and a trailing "Z".
QString isoUtcText(const QDateTime& time);
// Two-space indented JSON followed by one line feed.
QByteArray prettyBytes(const framework::Json& value);
// The same form of a compact JSON text as json::dump writes it, laid out without a tree.
QByteArray prettyBytes(QByteArrayView compact);

}  // namespace agent_benches::scholar_json
