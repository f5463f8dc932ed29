#include "quintarel/core/murn/murn_context_service.h"

#include <QStringList>
#include <algorithm>
#include <exception>

#include "framework/core/errors.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

const QStringList kInitialMarkers = {
    QStringLiteral("<!-- 首次创建，等待活动沉淀后自动更新 -->"),
    QStringLiteral("<!-- 等待活动沉淀后自动更新 -->"),
    QStringLiteral("<!-- 等待平台内容填充 -->"),
};

QString scopeTitle(models::MurnKnowledgeScope scope) {
    switch (scope) {
        case models::MurnKnowledgeScope::personal:
            return QStringLiteral("个人记忆");
        case models::MurnKnowledgeScope::organizational:
            return QStringLiteral("机构共享知识");
        case models::MurnKnowledgeScope::global:
            return QStringLiteral("平台全局知识");
    }
    return {};
}

}  // namespace

bool MurnContextService::hasRealContent(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    const bool marked = std::any_of(kInitialMarkers.begin(), kInitialMarkers.end(),
                                    [&](const QString& m) { return text.contains(m); });
    return !marked || text.contains(QStringLiteral("\n## "));
}

QString MurnContextService::formatScoped(models::MurnKnowledgeScope scope, const QString& text) {
    return QStringLiteral("### ") + scopeTitle(scope) + QStringLiteral("\n\n") + text;
}

QCoro::Task<QString> MurnContextService::getMemoryContext(
    QString iconText, QString name, models::MurnConfig config, QString dirName,
    std::shared_ptr<MurnDirectoryService> directory,
    std::shared_ptr<SharedKnowledgeService> shared) {
    using models::MurnKnowledgeScope;
    std::exception_ptr failure;
    try {
        QStringList parts;
        if (config.readScopes.contains(MurnKnowledgeScope::personal)) {
            QCoro::Task<QString> read = directory->readMemory(dirName);
            const QString text = co_await std::move(read);
            if (hasRealContent(text))
                parts.append(formatScoped(MurnKnowledgeScope::personal, text));
        }
        if (shared) {
            if (config.readScopes.contains(MurnKnowledgeScope::organizational) && config.orgId &&
                !config.orgId->isEmpty()) {
                QCoro::Task<QString> read =
                    shared->readMemory(MurnKnowledgeScope::organizational, config.orgId);
                const QString text = co_await std::move(read);
                if (hasRealContent(text))
                    parts.append(formatScoped(MurnKnowledgeScope::organizational, text));
            }
            if (config.readScopes.contains(MurnKnowledgeScope::global)) {
                QCoro::Task<QString> read = shared->readMemory(MurnKnowledgeScope::global);
                const QString text = co_await std::move(read);
                if (hasRealContent(text))
                    parts.append(formatScoped(MurnKnowledgeScope::global, text));
            }
        }
        if (parts.isEmpty()) co_return QString();
        const QString label = name.isEmpty()       ? QStringLiteral("默认助理")
                              : iconText.isEmpty() ? name
                                                   : iconText + u' ' + name;
        co_return QStringLiteral("---\n\n## 工作区记忆（") + label +
            QStringLiteral("）\n\n> 以下是你在\"") + label +
            QStringLiteral(
                "\"工作区积累的专属记忆，涵盖工作经验、习惯偏好和专业知识。\n"
                "> 请结合这些记忆为用户提供更连贯、个性化的支持。\n\n") +
            parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n---\n");
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcQuintarel).noquote()
        << QStringLiteral("MurnContextService.getMemoryContext failed for %1: %2")
               .arg(dirName, framework::errorText(failure));
    co_return QString();
}

}  // namespace quintarel
