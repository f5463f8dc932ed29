#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace framework {

// A field validator: the error text for a value, or nothing when the value is valid. An absent
// value is an invalid or null QVariant.
using FieldValidator = std::function<std::optional<QString>(const QVariant&)>;

class FormBuilderValidators {
public:
    static FieldValidator required(std::optional<QString> errorText = std::nullopt);
    static FieldValidator minLength(int minLength, QString errorText);
    static FieldValidator maxLength(int maxLength, QString errorText);
    static FieldValidator max(double max, QString errorText);
    // The first failing validator's text; later ones are not run.
    static FieldValidator compose(QList<FieldValidator> validators);

    // Characters of a text, elements of a list or map, 0 for anything else.
    static int valueLength(const QVariant& value);
};

}  // namespace framework
