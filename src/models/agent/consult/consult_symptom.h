#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// Mental status, symptoms, time course and severity, functional impact, diagnoses.
struct ConsultSymptom {
    std::optional<QString> mentalStatusExam;
    QList<QString> symptoms;
    std::optional<QString> timeAndSeverity;
    std::optional<QString> functionalImpact;
    QList<QString> diagnosis;

    static ConsultSymptom fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ConsultSymptom&) const = default;
};

}  // namespace models
