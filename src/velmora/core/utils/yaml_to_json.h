#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// Parses one YAML document into JSON: maps keep their order with each key's text form as key,
// sequences become lists, plain scalars are typed by the YAML 1.2 core schema (null and "~",
// true and false, integers, floats) and quoted scalars stay texts. Aliases are expanded.
// Takes time linear in the text and what it expands to. Throws framework::FormatError for malformed
// YAML, nesting deeper than 64 levels, more than 100,000 values, or more than 4 MiB of text read or
// made (keys and scalars, every alias use counted: an alias bomb).
framework::Json yamlToJson(const QString& text);

}  // namespace velmora
