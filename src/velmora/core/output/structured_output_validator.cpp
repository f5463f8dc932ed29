#include "velmora/core/output/structured_output_validator.h"

#include "framework/core/json/json_text_form.h"
#include "velmora/core/utils/opt_text_form.h"

namespace velmora {

using framework::Json;

namespace {

constexpr int kMaxSchemaDepth = 64;

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

void validateNode(const Json& value, const Json& schema, const QString& path, int depth,
                  QList<QString>& errors) {
    if (depth > kMaxSchemaDepth) {
        errors.append(path + QStringLiteral(" is nested too deeply to validate"));
        return;
    }
    if (const auto it = schema.find("const"); it != schema.end()) {
        if (value != *it)
            errors.append(path + QStringLiteral(" must equal ") + framework::json::textForm(*it));
        return;
    }
    if (const auto it = schema.find("enum"); it != schema.end() && it->is_array()) {
        if (std::find(it->begin(), it->end(), value) == it->end()) {
            errors.append(path + QStringLiteral(" must be one of ") +
                          framework::json::textForm(*it));
        }
        return;
    }
    const QString type = optTextForm(schema, "type").value_or(QString());
    if (type == QLatin1String("object")) {
        if (!value.is_object()) {
            errors.append(path + QStringLiteral(" must be an object"));
            return;
        }
        if (const auto required = schema.find("required");
            required != schema.end() && required->is_array()) {
            for (const Json& name : *required) {
                const QString key = framework::json::textForm(name);
                if (!value.contains(key.toStdString())) {
                    errors.append(path + QStringLiteral(" is missing required property ") +
                                  quoted(key));
                }
            }
        }
        const auto properties = schema.find("properties");
        const bool hasProperties = properties != schema.end() && properties->is_object();
        if (hasProperties) {
            for (auto it = properties->begin(); it != properties->end(); ++it) {
                const auto member = value.find(it.key());
                if (member != value.end() && it->is_object()) {
                    validateNode(*member, *it,
                                 path + QLatin1Char('.') + framework::json::utf8Text(it.key()),
                                 depth + 1, errors);
                }
            }
        }
        const auto additional = schema.find("additionalProperties");
        if (hasProperties && additional != schema.end() && *additional == Json(false)) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!properties->contains(it.key())) {
                    errors.append(path + QStringLiteral(" contains unexpected property ") +
                                  quoted(framework::json::utf8Text(it.key())));
                }
            }
        }
    } else if (type == QLatin1String("array")) {
        if (!value.is_array()) {
            errors.append(path + QStringLiteral(" must be an array"));
            return;
        }
        const auto items = schema.find("items");
        if (items != schema.end() && items->is_object()) {
            for (size_t i = 0; i < value.size(); ++i) {
                validateNode(value[i], *items, path + QStringLiteral("[%1]").arg(i), depth + 1,
                             errors);
            }
        }
    } else if (type == QLatin1String("string")) {
        if (!value.is_string()) errors.append(path + QStringLiteral(" must be a string"));
    } else if (type == QLatin1String("integer")) {
        if (!value.is_number_integer()) errors.append(path + QStringLiteral(" must be an integer"));
    } else if (type == QLatin1String("number")) {
        if (!value.is_number()) errors.append(path + QStringLiteral(" must be a number"));
    } else if (type == QLatin1String("boolean")) {
        if (!value.is_boolean()) errors.append(path + QStringLiteral(" must be a boolean"));
    } else if (type == QLatin1String("null")) {
        if (!value.is_null()) errors.append(path + QStringLiteral(" must be null"));
    }
}

}  // namespace

StructuredOutputValidationResult StructuredOutputValidator::validate(
    const Json& data, const std::optional<Json>& schema) {
    StructuredOutputValidationResult result;
    if (!schema || !schema->is_object() || schema->empty()) {
        if (!data.is_object()) {
            result.errors = {QStringLiteral("Structured JSON output must be a JSON object.")};
        }
    } else {
        validateNode(data, *schema, QStringLiteral("$"), 0, result.errors);
    }
    result.validatedSuccessfully = result.errors.isEmpty();
    return result;
}

}  // namespace velmora
