#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// The integer reader of practice source texts: surrounding white space, an optional sign, then
// decimal digits or hexadecimal digits after "0x" (either case); none when it does not parse or
// does not fit 64 bits. The validator and the compiler read every integer column through it.
std::optional<qint64> readZareveInteger(QStringView text);

// Whether the text is an ISO 8601 date-time in UTC that ends with an upper-case "Z".
bool isZareveUtcTime(QStringView text);

// "sha256:" and the lower-case hex SHA-256 of the text's UTF-8 bytes with CR LF and then every
// other CR turned into LF.
QString zareveSectionHash(const QString& content);
// The same of text already in UTF-8 (where CR and LF are single bytes of their own).
QString zareveSectionHashOfUtf8(QByteArrayView utf8);

// A JSON column's value; none for text that is not JSON (the empty text included) or nests more
// than framework::json::kMaxNesting containers.
std::optional<framework::Json> parseZareveJson(const QString& text);

}  // namespace velmora
