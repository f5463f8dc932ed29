#pragma once

#include <QStringList>

namespace velmora {

// The findings of the layout validation of an app document: errors block the preview,
// warnings are only listed. Each text begins with the JSON path of the node concerned.
struct ScenarioUiLayoutValidationResult {
    QStringList errors;
    QStringList warnings;

    // The result with no findings.
    static const ScenarioUiLayoutValidationResult& empty();

    bool operator==(const ScenarioUiLayoutValidationResult&) const = default;
};

}  // namespace velmora
