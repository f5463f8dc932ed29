#include "quintarel/services/murn_context_activator.h"

#include <QStringList>
#include <exception>

#include "framework/constants/res_icons.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_context_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_asset_store.h"
#include "velmora/core/murn/murn_tool_context.h"

namespace quintarel {

using models::MurnKnowledgeScope;

MurnContextActivator::MurnContextActivator(std::shared_ptr<MurnAssetStore> assets,
                                           std::shared_ptr<SharedKnowledgeService> shared,
                                           framework::ServiceLocator& locator)
    : _assets(std::move(assets)), _shared(std::move(shared)), _locator(locator) {}

QCoro::Task<bool> MurnContextActivator::activateForMurn(models::MurnProfile profile,
                                                        std::optional<models::MurnConfig> config,
                                                        quint64 activation) {
    qCInfo(lcQuintarel).noquote() << QStringLiteral(
                                         "MurnContextActivator: activating for %1 (dir=%2)")
                                         .arg(profile.name, profile.dir);
    QCoro::Task<> load = _assets->loadFromDisk(profile.dir);
    co_await std::move(load);
    if (!isCurrent(activation)) co_return false;
    _assets->captureSessionSnapshot();
    if (_locator.isRegistered<velmora::MurnToolContext>())
        _locator.unregister<velmora::MurnToolContext>();
    _locator.registerSingleton(std::make_shared<velmora::MurnToolContext>(
        velmora::MurnToolContext{QString::number(profile.id), profile.dir}));
    QCoro::Task<QString> build = _buildFullContext(profile, config);
    const QString text = co_await std::move(build);
    if (!isCurrent(activation)) co_return false;
    _notifyContextChanged(text);
    qCInfo(lcQuintarel).noquote()
        << QStringLiteral("MurnContextActivator: context injected (%1 chars, hasContent=%2)")
               .arg(text.size())
               .arg(text.isEmpty() ? "false" : "true");
    co_return true;
}

QCoro::Task<QString> MurnContextActivator::_buildFullContext(
    models::MurnProfile profile, std::optional<models::MurnConfig> config) {
    QStringList parts;
    const QString frozen =
        _assets->buildFrozenContext(framework::ResIcons::value(profile.icon), profile.name);
    if (!frozen.isEmpty()) parts.append(frozen);
    if (config && _shared) {
        struct Read {
            MurnKnowledgeScope scope;
            std::optional<QString> orgId;
            const char* title;
            const char* failure;
        };
        QList<Read> reads;
        if (config->readScopes.contains(MurnKnowledgeScope::organizational) && config->orgId &&
            !config->orgId->isEmpty()) {
            reads.append({MurnKnowledgeScope::organizational, config->orgId, "机构共享知识",
                          "MurnContextActivator: failed to read org knowledge: "});
        }
        if (config->readScopes.contains(MurnKnowledgeScope::global)) {
            reads.append({MurnKnowledgeScope::global, std::nullopt, "平台全局知识",
                          "MurnContextActivator: failed to read global knowledge: "});
        }
        for (const Read& read : reads) {
            try {
                QCoro::Task<QString> task = _shared->readMemory(read.scope, read.orgId);
                const QString text = co_await std::move(task);
                if (MurnContextService::hasRealContent(text)) {
                    parts.append(QStringLiteral("---\n\n### ") + QString::fromUtf8(read.title) +
                                 QStringLiteral("\n\n") + text + QStringLiteral("\n\n---"));
                }
            } catch (...) {
                qCWarning(lcQuintarel).noquote()
                    << QString::fromUtf8(read.failure) +
                           framework::errorText(std::current_exception());
            }
        }
    }
    if (_locator.isRegistered<SkillRegistry>()) {
        try {
            auto registry = _locator.get<SkillRegistry>();
            QCoro::Task<QString> task = registry->buildSkillIndexBlock(QString::number(profile.id));
            const QString block = co_await std::move(task);
            if (!block.isEmpty()) parts.append(block);
        } catch (...) {
            qCWarning(lcQuintarel).noquote()
                << "MurnContextActivator: failed to build skill index: " +
                       framework::errorText(std::current_exception());
        }
    }
    co_return parts.join(QStringLiteral("\n\n"));
}

void MurnContextActivator::_notifyContextChanged(const QString& text) {
    if (!_locator.isRegistered<MurnContextChangedCallback>()) {
        qCDebug(lcQuintarel).noquote()
            << "MurnContextActivator: MurnContextChangedCallback not registered — skipping "
               "injection (register one in the sandbox module to receive the context)";
        return;
    }
    try {
        (*_locator.get<MurnContextChangedCallback>())(text);
    } catch (...) {
        qCCritical(lcQuintarel).noquote() << "MurnContextActivator: callback threw: " +
                                                 framework::errorText(std::current_exception());
    }
}

}  // namespace quintarel
