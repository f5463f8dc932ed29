#include "velmora/core/scenario/scenario_fork_info.h"

#include "framework/core/json/format_error.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

ScenarioForkInfo ScenarioForkInfo::fromJson(const Json& j) {
    if (!j.is_object())
        throw framework::FormatError(QStringLiteral("Scenario fork metadata must be an object"));
    const auto text = [&](const char* key) {
        return asString(firstPresent(j, {key})).value_or(QString()).trimmed();
    };
    ScenarioForkInfo fork{text("sourceScenarioId"), text("sourceVersion"),
                          text("sourceContentSha256"),
                          QDateTime::fromString(text("forkedAt"), Qt::ISODateWithMs)};
    if (fork.sourceScenarioId.isEmpty() || fork.sourceVersion.isEmpty() ||
        fork.sourceContentSha256.isEmpty() || !fork.forkedAt.isValid()) {
        throw framework::FormatError(QStringLiteral("Scenario fork metadata is incomplete"));
    }
    fork.forkedAt = fork.forkedAt.toUTC();
    return fork;
}

Json ScenarioForkInfo::toJson() const {
    return Json{{"sourceScenarioId", sourceScenarioId},
                {"sourceVersion", sourceVersion},
                {"sourceContentSha256", sourceContentSha256},
                {"forkedAt", forkedAt.toUTC().toString(Qt::ISODateWithMs)}};
}

}  // namespace velmora
