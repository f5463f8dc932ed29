#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// Reads one YAML document into JSON values, resolving plain scalars by the YAML 1.2 core schema:
// null ("", "~", null), booleans (true/false in their three spellings), decimal integers that
// fit 64 bits, reals (a number with a fraction or an exponent is no integer), every other
// plain scalar and every quoted or block scalar a text. Mapping keys are their texts. An empty
// document is null. Takes time linear in the text and what it expands to. Throws
// framework::FormatError for text that is no YAML, a document nested deeper than 64 levels, or one
// longer than 4 MiB or that expands (through aliases) to more than 100000 values or 4 MiB of keys
// and scalars.
framework::Json readYamlDocument(const QString& text);

}  // namespace models
