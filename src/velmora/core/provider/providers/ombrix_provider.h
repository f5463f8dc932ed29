#pragma once

#include "velmora/core/provider/providers/openai_compatible_provider.h"

namespace velmora {

// The client of the maker's own gateway: finish-chunk dialect, chat template arguments always sent.
class OmbrixProvider : public OpenAICompatibleProvider {
public:
    OmbrixProvider();

protected:
    Json buildStreamBody(const QList<Message>& messages, const QString& model,
                         const Json& options) const override;
    Json buildWholeBody(const QList<Message>& messages, const QString& model,
                        const Json& options) const override;

private:
    static Json _chatTemplateKwargs(const Json& options);
};

}  // namespace velmora
