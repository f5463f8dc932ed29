#include "framework/constants/res_icons.h"
#include "framework/core/errors.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_context_service.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/pages/murn_chat_page/murn_chat_log.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "quintarel/pages/murn_chat_page/murn_prompt_block.h"
#include "quintarel/pages/murn_chat_page/murn_session_context.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "velmora/core/session/session.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"

namespace quintarel {

QCoro::Task<models::MurnConfig> _MurnChatPageState::_getMurnConfig() {
    auto self = shared_from_this();
    // Copies: co_return of a member lvalue would move out of it.
    if (_config) co_return models::MurnConfig(*_config);
    if (!_murn) co_return models::MurnConfig::defaults(_murnIdInt);
    std::optional<QString> failure;
    try {
        auto reading = _dirService->readConfig(_murn->id, _murn->dir);
        _config = co_await reading;
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) {
        murnLog().warning(QStringLiteral("MurnChat: failed to read murn config: ") + *failure);
        _config = models::MurnConfig::defaults(_murn->id);
    }
    co_return models::MurnConfig(*_config);
}

QCoro::Task<> _MurnChatPageState::_updateMurnSystemPrompt() {
    auto self = shared_from_this();
    if (!_agentExecutionStore || !_murn) co_return;
    // The store the block is written to is the one bound when the update started.
    const std::shared_ptr<velmora::AgentExecutionStore> target = _agentExecutionStore;
    MurnPromptParts parts;
    parts.base = murnPromptBaseBlock(*_murn);
    auto configuring = _getMurnConfig();
    const models::MurnConfig config = co_await configuring;
    parts.prefix = config.systemPromptPrefix.value_or(QString());

    std::optional<QString> failure;
    try {
        auto remembering = MurnContextService::getMemoryContext(
            framework::ResIcons::value(_murn->icon), _murn->name, config, _murn->dir, _dirService,
            _services.sharedKnowledge);
        parts.memory = co_await remembering;
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) {
        murnLog().warning(QStringLiteral("MurnChat: failed to inject memory context: ") + *failure);
    }
    // The skill index reaches the agent only through this block; the registry never fails.
    if (const std::shared_ptr<SkillRegistry> skills = _services.skills) {
        auto indexing = skills->buildSkillIndexBlock(QString::number(_murn->id));
        parts.skills = (co_await indexing).trimmed();
    }
    if (_extendedWorkspaceStore)
        parts.extendedWorkspaces = _extendedWorkspaceStore->buildWorkspaceContext();
    if (_selectedClientWorkspace) {
        parts.clientSection = clientWorkspacePromptSection(*_selectedClientWorkspace);
    }
    const QString text = assembleMurnPrompt(parts);
    target->setSystemPromptExtension(text);
    murnLog().info(QStringLiteral("MurnChat: system prompt updated (") +
                   QString::number(text.size()) + QStringLiteral(" chars)"));
}

void _MurnChatPageState::_applyMurnSessionContext() {
    const std::optional<velmora::Sandbox> active = _sandboxManager->activeSandbox();
    if (!active) return;
    applyMurnSessionContext(*active->session, _userId, _twinId, _murnId, _launchArgs,
                            murnDeviceId());
}

framework::Json _MurnChatPageState::_buildMurnSandboxMetadata() const {
    return buildMurnSandboxMetadata(_murnId, _launchArgs);
}

}  // namespace quintarel
