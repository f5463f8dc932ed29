#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// Reads one YAML document into JSON values, resolving plain scalars by the YAML 1.2 core schema:
// null ("", "~", null), booleans (true/false in their three spellings), decimal integers that
// fit 64 bits, reals (a number with a fraction or an exponent is no integer), every other
// plain scalar and every quoted or block scalar a text. Mapping keys are their texts. An empty
// document is null. Throws FormatError for text that is no YAML, a document nested deeper than
// 64 levels or one that expands (through aliases) to more than 100000 values.
framework::Json readYamlDocument(const QString& text);

}  // namespace models
