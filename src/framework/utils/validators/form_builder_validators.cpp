#include "framework/utils/validators/form_builder_validators.h"

#include "framework/utils/validators/localization/form_builder_localizations.h"

namespace framework {

namespace {

bool isAbsent(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool isCollection(const QVariant& value) {
    return value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString &&
           value.typeId() != QMetaType::QByteArray;
}

bool isMapValue(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

std::optional<double> numberOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        default:
            break;
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (ok) return number;
    return std::nullopt;
}

}  // namespace

int FormBuilderValidators::valueLength(const QVariant& value) {
    if (isAbsent(value)) return 0;
    if (value.typeId() == QMetaType::QString) return int(value.toString().size());
    if (isMapValue(value)) return int(value.toMap().size());
    if (isCollection(value)) return int(value.toList().size());
    return 0;
}

FieldValidator FormBuilderValidators::required(std::optional<QString> errorText) {
    const QString text =
        errorText.value_or(FormBuilderLocalizations::current().requiredErrorText());
    return [text](const QVariant& value) -> std::optional<QString> {
        const bool empty =
            isAbsent(value) ||
            (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) ||
            (isMapValue(value) && value.toMap().isEmpty()) ||
            (value.typeId() != QMetaType::QString && isCollection(value) &&
             value.toList().isEmpty());
        if (empty) return text;
        return std::nullopt;
    };
}

FieldValidator FormBuilderValidators::minLength(int minLength, QString errorText) {
    return [minLength, errorText](const QVariant& value) -> std::optional<QString> {
        if (valueLength(value) < minLength) return errorText;
        return std::nullopt;
    };
}

FieldValidator FormBuilderValidators::maxLength(int maxLength, QString errorText) {
    return [maxLength, errorText](const QVariant& value) -> std::optional<QString> {
        if (!isAbsent(value) && valueLength(value) > maxLength) return errorText;
        return std::nullopt;
    };
}

FieldValidator FormBuilderValidators::max(double max, QString errorText) {
    return [max, errorText](const QVariant& value) -> std::optional<QString> {
        if (isAbsent(value)) return std::nullopt;
        const std::optional<double> number = numberOf(value);
        if (number && *number > max) return errorText;
        return std::nullopt;
    };
}

FieldValidator FormBuilderValidators::compose(QList<FieldValidator> validators) {
    return [validators = std::move(validators)](const QVariant& value) -> std::optional<QString> {
        for (const FieldValidator& validator : validators) {
            if (std::optional<QString> error = validator(value)) return error;
        }
        return std::nullopt;
    };
}

}  // namespace framework
