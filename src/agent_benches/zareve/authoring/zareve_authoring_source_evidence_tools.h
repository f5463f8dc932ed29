#pragma once

#include <QStringList>
#include <memory>

#include "velmora/core/tool/tool_definition.h"

namespace agent_benches {

using framework::Json;

class ZareveSourceProviderRouter;

// "zareve_search_sources": one page of discovery metadata from an allow-listed provider.
class ZareveSearchSourcesTool : public velmora::ToolDefinition {
public:
    // The provider ids are normalised (trimmed, distinct, sorted).
    ZareveSearchSourcesTool(std::shared_ptr<ZareveSourceProviderRouter> router,
                            QStringList providerIds);
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;
    const QStringList& providerIds() const { return _providerIds; }

private:
    std::shared_ptr<ZareveSourceProviderRouter> _router;
    QStringList _providerIds;
};

// "zareve_fetch_source": freezes a cached discovery candidate into the staging area.
class ZareveFetchSourceTool : public velmora::ToolDefinition {
public:
    ZareveFetchSourceTool(std::shared_ptr<ZareveSourceProviderRouter> router,
                          QStringList providerIds);
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;
    const QStringList& providerIds() const { return _providerIds; }

private:
    std::shared_ptr<ZareveSourceProviderRouter> _router;
    QStringList _providerIds;
};

}  // namespace agent_benches
