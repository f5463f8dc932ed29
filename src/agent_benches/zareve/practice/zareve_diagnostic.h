#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// Rule severities; the wire value of each is its name, unknown has none.
enum class ZareveSeverity { critical, high, moderate, low, info, unknown };
// The member whose name equals the text exactly; unknown for anything else.
ZareveSeverity zareveSeverityFromWireValue(const QString& value);

enum class ZareveDiagnosticSeverity { error, warning };

// One finding about a source bundle.
struct ZareveDiagnostic {
    ZareveDiagnosticSeverity severity = ZareveDiagnosticSeverity::error;
    QString code;
    QString file;
    std::optional<int> row;
    std::optional<QString> column;
    std::optional<QString> entityId;
    QString message;

    // The keys in field order; row, column and entityId left out when absent.
    framework::Json toJson() const;
    bool operator==(const ZareveDiagnostic&) const = default;
};

// The diagnostics of one validation, in the order they were produced.
class ZareveValidationReport {
public:
    ZareveValidationReport() = default;
    explicit ZareveValidationReport(QList<ZareveDiagnostic> diagnostics)
        : _diagnostics(std::move(diagnostics)) {}

    const QList<ZareveDiagnostic>& diagnostics() const { return _diagnostics; }
    bool hasErrors() const;
    // {"valid", "diagnostics"}.
    framework::Json toJson() const;

private:
    QList<ZareveDiagnostic> _diagnostics;
};

}  // namespace velmora
