#include "client/features/zareve/research_zareve_bench_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/sandbox/sandbox_manager.h"

namespace client {

ResearchZareveBenchPage::ResearchZareveBenchPage(Services services,
                                                 std::optional<QString> libraryId, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!services.registry || !services.sandboxes || !services.host) {
        auto* text = new QLabel(kUnavailableText, this);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setObjectName(QStringLiteral("zareveBenchUnavailable"));
        layout->addWidget(text);
        return;
    }
    auto bootstrap = std::make_shared<agent_benches::ZareveBenchBootstrap>(
        services.registry, services.sandboxes, services.host);
    _workbench = new agent_benches::ZareveBenchWorkbenchPage(
        std::move(bootstrap), services.host, std::move(libraryId), services.chat, this);
    layout->addWidget(_workbench);
}

}  // namespace client
