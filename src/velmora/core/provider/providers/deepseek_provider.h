#pragma once

#include "velmora/core/provider/providers/openai_compatible_provider.h"

namespace velmora {

// The DeepSeek client: finish-chunk dialect, "data:" lines, reasoning switched by "thinking".
class DeepSeekProvider : public OpenAICompatibleProvider {
public:
    DeepSeekProvider();

protected:
    Json buildStreamBody(const QList<Message>& messages, const QString& model,
                         const Json& options) const override;
    Json buildWholeBody(const QList<Message>& messages, const QString& model,
                        const Json& options) const override;
};

}  // namespace velmora
