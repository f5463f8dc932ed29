#pragma once

#include <QByteArray>

#include "framework/core/json/json.h"

namespace framework {

inline constexpr int kXmlMaxDepth = 32;
inline constexpr qsizetype kXmlMaxBytes = 16 * 1024 * 1024;

// An XML document as JSON, in document order: {"<root>": value}, where an element with child
// elements is an object of its children (a name met again turns that member into a list, in
// order) and any other element is its text. Attributes are dropped. Throws JsonFormatError
// (key "<xml>") for malformed XML, more than kXmlMaxDepth levels or more than kXmlMaxBytes.
Json xmlToJson(const QByteArray& xml);

}  // namespace framework
