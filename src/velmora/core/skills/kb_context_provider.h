#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace velmora {

class CapabilityNegotiator;

// Builds the "<knowledge_base>" block of a skill's knowledge-base requirements. UI thread only.
class KbContextProvider {
public:
    virtual ~KbContextProvider() = default;

    // "" when no "kb." / "capability.kb." requirement resolves to a knowledge base with text.
    virtual QCoro::Task<QString> buildKbContext(QList<QString> requires_) = 0;
};

// Builds providers over a negotiator with a per-knowledge-base character limit; the resource
// subsystem registers one in the global service locator, and the tool manager uses it when a
// negotiator is set.
struct KbContextProviderFactory {
    std::function<std::shared_ptr<KbContextProvider>(std::shared_ptr<CapabilityNegotiator>, int)>
        create;
};

}  // namespace velmora
