#pragma once

#include <memory>

namespace framework {
class AuthStore;
}

namespace velmora {

class CompactStore;
class DebugInfoDialog;
class FilePreviewOpener;
class HarnessStore;
class IScenarioUiRenderer;
class ProviderStore;
class SandboxManager;

// What the chat panel and the workspace panel around it work with beyond the chat's own stores,
// filled once by whoever builds the page. Each may be null; the part it serves is then left out
// or falls back: no sandboxes, no session manager of the active sandbox, todo list or workspace
// roots; no providers, no usage bar (and no composer in the workspace panel); no harness store,
// no agent cards or picker names; no compaction store, no compaction strip; without the debug
// dialog or an administrator's auth store, no debug action; without a renderer, scenario panels
// show the plain artifact panel; without a preview opener, files open in the read-only pages.
struct ChatPanelServices {
    std::shared_ptr<SandboxManager> sandboxes;
    std::shared_ptr<ProviderStore> providers;
    std::shared_ptr<HarnessStore> harness;
    std::shared_ptr<CompactStore> compaction;
    std::shared_ptr<DebugInfoDialog> debugDialog;
    std::shared_ptr<framework::AuthStore> auth;
    std::shared_ptr<IScenarioUiRenderer> scenarioRenderer;
    std::shared_ptr<FilePreviewOpener> previewOpener;
};

}  // namespace velmora
