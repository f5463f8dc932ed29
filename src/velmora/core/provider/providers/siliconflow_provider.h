#pragma once

#include "velmora/core/provider/providers/openai_compatible_provider.h"

namespace velmora {

// The SiliconFlow client: stop-marker dialect, strict "data: " lines, "enable_thinking" on by
// default.
class SiliconFlowProvider : public OpenAICompatibleProvider {
public:
    SiliconFlowProvider();

protected:
    Json buildStreamBody(const QList<Message>& messages, const QString& model,
                         const Json& options) const override;
    Json buildWholeBody(const QList<Message>& messages, const QString& model,
                        const Json& options) const override;
    std::optional<QString> endpointHint(const QString& response) const override;
};

}  // namespace velmora
