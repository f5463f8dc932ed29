#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace velmora {

class CapabilityNegotiator;
class KbResource;

// Builds the "<knowledge_base>" block of a skill's knowledge-base requirements, each knowledge
// base cut to a character limit. UI thread only.
class KbContextProvider {
public:
    static constexpr int kDefaultLimit = 16384;

    explicit KbContextProvider(std::shared_ptr<CapabilityNegotiator> negotiator,
                               int limit = kDefaultLimit);

    // "" when no "kb." / "capability.kb." requirement resolves to a knowledge base; otherwise
    // one "<kb id=… type=…>" element per knowledge base with text, in negotiation order.
    // Failures of the negotiator and of reading a knowledge base reach the caller.
    QCoro::Task<QString> buildKbContext(QList<QString> requires_);
    // The knowledge base's text; past the limit cut at its last line feed (or at the limit) and
    // followed by "\n\n[kb truncated: <n> bytes omitted]" (n counts characters).
    QCoro::Task<QString> extractKbText(std::shared_ptr<KbResource> kb) const;

private:
    std::shared_ptr<CapabilityNegotiator> _negotiator;
    int _limit;
};

// Builds providers over a negotiator with a per-knowledge-base character limit; the resources
// module registers one in the global service locator, and the tool manager uses it when a
// negotiator is set.
struct KbContextProviderFactory {
    std::function<std::shared_ptr<KbContextProvider>(std::shared_ptr<CapabilityNegotiator>, int)>
        create;
};

}  // namespace velmora
