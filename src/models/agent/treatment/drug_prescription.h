#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One suggested drug.
struct DrugPrescription {
    QString name;
    std::optional<QString> dosage;
    std::optional<QString> frequency;
    std::optional<QString> duration;
    std::optional<QString> route;
    std::optional<QString> instructions;
    QList<QString> sideEffects;
    std::optional<QString> notes;
    QList<QString> references;

    static DrugPrescription fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DrugPrescription&) const = default;
};

}  // namespace models
