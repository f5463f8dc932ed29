#include "quintarel/core/murn/shared_knowledge_service.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "framework/platform/schedule_clock.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

constexpr qint64 kCacheSeconds = 300;

const QString kInitialGlobal = QStringLiteral(
    "# 平台全局知识\n\n> 本文件由平台运营统一维护，提供通用医学知识和最佳实践。\n\n"
    "<!-- 等待平台内容填充 -->\n");

}  // namespace

SharedKnowledgeService::SharedKnowledgeService(const QString& sharedDir, const QString& tenant,
                                               std::shared_ptr<framework::ScheduleClock> clock)
    : _clock(std::move(clock)) {
    if (isSafePathComponent(tenant)) {
        _root = joinMurnPath(sharedDir, tenant);
    } else {
        qCWarning(lcQuintarel).noquote()
            << "SharedKnowledgeService: unsafe tenant, shared knowledge disabled";
    }
}

bool SharedKnowledgeService::isValidOrgId(const std::optional<QString>& orgId) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return orgId && pattern.match(*orgId).hasMatch();
}

QCoro::Task<> SharedKnowledgeService::init() {
    if (!_root) co_return;
    const QString root = *_root;
    std::function<bool()> work = [root] {
        const QString dir = joinMurnPath(root, QStringLiteral("global/memory"));
        makeMurnDirectory(dir);
        writeMurnFileWhenAbsent(joinMurnPath(dir, QStringLiteral("MEMORY.md")), kInitialGlobal);
        return true;
    };
    QCoro::Task<bool> task = onMurnWorker(std::move(work));
    co_await std::move(task);
    qCDebug(lcQuintarel).noquote() << "SharedKnowledgeService initialized → " + root;
}

std::optional<QString> SharedKnowledgeService::_resolveMemoryPath(
    models::MurnKnowledgeScope scope, const std::optional<QString>& orgId) const {
    if (!_root) return std::nullopt;
    switch (scope) {
        case models::MurnKnowledgeScope::global:
            return joinMurnPath(*_root, QStringLiteral("global/memory/MEMORY.md"));
        case models::MurnKnowledgeScope::organizational:
            if (!isValidOrgId(orgId)) {
                qCWarning(lcQuintarel).noquote()
                    << "SharedKnowledgeService: orgId is required for organizational scope";
                return std::nullopt;
            }
            return joinMurnPath(*_root, QStringLiteral("org-") + *orgId + "/memory/MEMORY.md");
        case models::MurnKnowledgeScope::personal:
            break;
    }
    return std::nullopt;
}

QString SharedKnowledgeService::_cacheKey(models::MurnKnowledgeScope scope,
                                          const std::optional<QString>& orgId) {
    return models::knowledgeScopeName(scope) + QStringLiteral("::") + orgId.value_or(QString());
}

QCoro::Task<QString> SharedKnowledgeService::readMemory(models::MurnKnowledgeScope scope,
                                                        std::optional<QString> orgId) {
    const QString key = _cacheKey(scope, orgId);
    const auto cached = _cache.constFind(key);
    if (cached != _cache.constEnd() && !(_clock->now() > cached->expiresAt)) {
        qCDebug(lcQuintarel).noquote() << "SharedKnowledgeService: cache hit for " + key;
        co_return cached->text;
    }
    const std::optional<QString> path = _resolveMemoryPath(scope, orgId);
    if (!path) co_return QString();
    const QString file = *path;
    std::function<std::optional<QString>()> work = [file]() -> std::optional<QString> {
        if (!QFileInfo::exists(file)) return std::nullopt;
        return readMurnFile(file);
    };
    QCoro::Task<std::optional<QString>> task = onMurnWorker(std::move(work));
    const std::optional<QString> text = co_await std::move(task);
    if (!text) co_return QString();
    _cache.insert(key, CacheEntry{*text, _clock->now().addSecs(kCacheSeconds)});
    co_return *text;
}

std::optional<QString> SharedKnowledgeService::writeRefusal(
    models::MurnKnowledgeScope scope, const std::optional<QString>& orgId) const {
    switch (scope) {
        case models::MurnKnowledgeScope::global:
            return QStringLiteral("global knowledge is read-only");
        case models::MurnKnowledgeScope::personal:
            return QStringLiteral("unsupported scope MurnKnowledgeScope.") +
                   models::knowledgeScopeName(scope);
        case models::MurnKnowledgeScope::organizational:
            if (!_root) return QStringLiteral("the tenant has no safe folder");
            if (!isValidOrgId(orgId)) {
                return QStringLiteral("orgId is required for organizational scope");
            }
            return std::nullopt;
    }
    return QStringLiteral("unsupported scope");
}

QCoro::Task<bool> SharedKnowledgeService::writeMemory(models::MurnKnowledgeScope scope,
                                                      QString content,
                                                      std::optional<QString> orgId) {
    if (const std::optional<QString> refusal = writeRefusal(scope, orgId)) {
        qCWarning(lcQuintarel).noquote() << "SharedKnowledgeService.writeMemory: " + *refusal;
        co_return false;
    }
    const std::optional<QString> path = _resolveMemoryPath(scope, orgId);
    if (!path) co_return false;
    QCoro::Task<> write = writeMurnFileOnWorker(*path, content);
    co_await std::move(write);
    _cache.remove(_cacheKey(scope, orgId));
    qCDebug(lcQuintarel).noquote()
        << "SharedKnowledgeService: wrote " + models::knowledgeScopeName(scope) + " memory";
    co_return true;
}

}  // namespace quintarel
