#pragma once

#include <QList>
#include <QString>

namespace agent_benches {

struct CreativeSpec;

enum class CreativeBenchIssueSeverity { error };

// "CreativeBenchIssueSeverity." and the value name.
QString creativeIssueSeverityText(CreativeBenchIssueSeverity severity);

// One broken rule of a form: a snake-case code and the path of the member
// ("cards[2].dataKey").
struct CreativeBenchValidationIssue {
    QString code;
    QString path;
    CreativeBenchIssueSeverity severity = CreativeBenchIssueSeverity::error;

    bool operator==(const CreativeBenchValidationIssue&) const = default;
};

// Whether a form is one the bench may compile, preview, deliver or save. Stateless.
class CreativeBenchValidator {
public:
    // Every broken rule in the order of the checks; empty when the form is valid.
    QList<CreativeBenchValidationIssue> validate(const CreativeSpec& spec) const;
};

}  // namespace agent_benches
