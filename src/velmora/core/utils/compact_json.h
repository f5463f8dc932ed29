#pragma once

#include <QByteArray>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// How compactJson orders the keys of every object.
enum class JsonKeyOrder {
    Insertion,   // as the value holds them (content hashes and audit digests)
    SortedUtf16  // ascending by UTF-16 code units (the canonical form of practice releases)
};

// `value` as JSON text without white space, the one encoder behind every digest over JSON, so
// the same value always gives the same bytes. Integers are written as integers; doubles in the
// shortest form that reads back to the same value, with ".0" on whole values, in exponent form
// ("1e+21", "1.5e-7") from 1e21 up and below 1e-6 in magnitude. Strings escape the quotation
// mark, the backslash and the control characters below U+0020 (\b \t \n \f \r or \u00xx) and
// write everything else as its UTF-8 bytes. Throws framework::JsonFormatError for a NaN or an
// infinity and for nesting deeper than framework::json::kMaxNesting.
QByteArray compactJson(const framework::Json& value, JsonKeyOrder order = JsonKeyOrder::Insertion);

// The SHA-256 of compactJson(value) as 64 lower-case hexadecimal digits.
QString compactJsonSha256(const framework::Json& value,
                          JsonKeyOrder order = JsonKeyOrder::Insertion);

}  // namespace velmora
