#include "agent_benches/zareve/practice/zareve_diagnostic.h"

#include <algorithm>
#include <array>

namespace velmora {

ZareveSeverity zareveSeverityFromWireValue(const QString& value) {
    static constexpr std::array kNames = {u"critical", u"high", u"moderate", u"low", u"info"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (value == QStringView(kNames[i])) return ZareveSeverity(i);
    }
    return ZareveSeverity::unknown;
}

framework::Json ZareveDiagnostic::toJson() const {
    framework::Json out = framework::Json::object();
    out["severity"] = severity == ZareveDiagnosticSeverity::error ? "error" : "warning";
    out["code"] = code;
    out["file"] = file;
    if (row) out["row"] = *row;
    if (column) out["column"] = *column;
    if (entityId) out["entityId"] = *entityId;
    out["message"] = message;
    return out;
}

bool ZareveValidationReport::hasErrors() const {
    return std::any_of(_diagnostics.begin(), _diagnostics.end(), [](const ZareveDiagnostic& d) {
        return d.severity == ZareveDiagnosticSeverity::error;
    });
}

framework::Json ZareveValidationReport::toJson() const {
    framework::Json list = framework::Json::array();
    for (const ZareveDiagnostic& d : _diagnostics) list.push_back(d.toJson());
    framework::Json out = framework::Json::object();
    out["valid"] = !hasErrors();
    out["diagnostics"] = std::move(list);
    return out;
}

}  // namespace velmora
