#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

struct StructuredOutputValidationResult {
    bool validatedSuccessfully = false;
    QList<QString> errors;

    bool operator==(const StructuredOutputValidationResult&) const = default;
};

// Checks JSON against a subset of JSON Schema: "const", "enum", "type" (object with
// "required", "properties" and "additionalProperties": false; array with "items"; string,
// integer, number, boolean, null). Errors name the path ("$.items[2].name"). Never throws.
class StructuredOutputValidator {
public:
    // Without a schema (or with an empty one) the data only has to be a JSON object. Schemas
    // nested deeper than 64 levels stop there with an error.
    static StructuredOutputValidationResult validate(const framework::Json& data,
                                                     const std::optional<framework::Json>& schema);
};

}  // namespace velmora
