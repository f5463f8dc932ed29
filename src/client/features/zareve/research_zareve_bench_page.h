#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "velmora/widgets/chat_panel/chat_panel_services.h"

namespace velmora {
class ResourceRegistry;
class SandboxManager;
}  // namespace velmora

namespace agent_benches {
class ZareveBenchHost;
class ZareveBenchWorkbenchPage;
}  // namespace agent_benches

namespace client {

// The knowledge-library bench at "/resource/zareve-bench": the workbench over a bootstrap and
// the host, opening `libraryId` when given. Without the resource registry, the sandbox manager
// or a host (no Zareve client) it shows only "Zareve Scenario 运行环境不可用，请联系系统管理员。".
// The bootstrap and host live as long as the page. UI thread.
class ResearchZareveBenchPage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<velmora::ResourceRegistry> registry;
        std::shared_ptr<velmora::SandboxManager> sandboxes;
        std::shared_ptr<agent_benches::ZareveBenchHost> host;
        // The workbench chat's.
        velmora::ChatPanelServices chat;
    };
    static inline const QString kUnavailableText =
        QStringLiteral("Zareve Scenario 运行环境不可用，请联系系统管理员。");

    ResearchZareveBenchPage(Services services, std::optional<QString> libraryId,
                            QWidget* parent = nullptr);

    // Null when the page shows the unavailable text.
    agent_benches::ZareveBenchWorkbenchPage* workbench() const { return _workbench; }

private:
    agent_benches::ZareveBenchWorkbenchPage* _workbench = nullptr;
};

}  // namespace client
