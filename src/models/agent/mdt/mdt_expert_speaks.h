#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/mdt/mdt_expert_speak.h"

namespace models {

// The statements of the discussion (output "SPEAKS").
struct MdtExpertSpeaks {
    QList<MdtExpertSpeak> speaks;

    static MdtExpertSpeaks fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MdtExpertSpeaks&) const = default;
};

}  // namespace models
