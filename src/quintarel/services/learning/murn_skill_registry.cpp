#include "quintarel/services/learning/murn_skill_registry.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QStringList>
#include <QUuid>
#include <exception>
#include <stdexcept>

#include "framework/platform/async_mutex.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

QString quotedSkillName(const QString& text) { return u'"' + text + u'"'; }

SkillRegistryError skillNotFound(const QString& murnId, const QString& name) {
    return SkillRegistryError(
        SkillRegistryError::Kind::notFound,
        "Skill " + quotedSkillName(name) + " not found in murn " + murnId + ".");
}

QString reasonOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QString escapeBars(QString text) { return text.replace(u'|', QStringLiteral("\\|")); }

constexpr auto kIndexHeader =
    u"## 可用技能\n"
    u"\n"
    u"> 以下是你掌握的可复用技能，遇到匹配场景时优先使用。\n"
    u"> 如需查看完整内容，使用 `skill_manage(action=read, name=<名称>)`。\n"
    u"\n"
    u"| 名称 | 分类 | 描述 |\n"
    u"|------|------|------|\n";

}  // namespace

MurnSkillRegistry::MurnSkillRegistry(std::shared_ptr<MurnDirectoryService> directory,
                                     std::shared_ptr<SkillRepository> repository)
    : _directory(std::move(directory)), _repository(std::move(repository)) {}

MurnSkillRegistry::~MurnSkillRegistry() = default;

std::shared_ptr<framework::AsyncMutex> MurnSkillRegistry::nameLock(const QString& murnId,
                                                                   const QString& name) {
    std::erase_if(_nameLocks, [](const auto& entry) { return entry.second.expired(); });
    const QString key = murnId + u'\n' + name;
    std::shared_ptr<framework::AsyncMutex> lock = _nameLocks[key].lock();
    if (!lock) {
        lock = std::make_shared<framework::AsyncMutex>();
        _nameLocks[key] = lock;
    }
    return lock;
}

QCoro::Task<SkillEntry> MurnSkillRegistry::create(QString murnId, QString dirName,
                                                  SkillEntry entry) {
    if (!SkillEntry::isValidName(entry.name))
        throw std::invalid_argument(
            ("Invalid skill name " + quotedSkillName(entry.name) +
             ". Use lowercase letters, digits, and hyphens only (≤64 chars).")
                .toStdString());
    const std::shared_ptr<framework::AsyncMutex> lock = nameLock(murnId, entry.name);
    framework::AsyncMutex::Guard guard = co_await lock->lock();

    const std::optional<SkillEntry> existing = co_await _repository->findByName(murnId, entry.name);
    if (existing)
        throw SkillRegistryError(
            SkillRegistryError::Kind::alreadyExists,
            "Skill " + quotedSkillName(entry.name) + " already exists in murn " + murnId + ".");

    if (entry.id.isEmpty()) {
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        entry.murnId = murnId;
        entry.useCount = 0;
        entry.marketSource = QStringLiteral("local");
        entry.marketSkillId.reset();
        entry.marketVersion.reset();
        entry.displayName.reset();
    }
    co_await _directory->writeSkillFile(dirName, entry.name, entry.toSkillMarkdown());
    // A handler cannot await, so the failure is carried out of it.
    std::exception_ptr insertFailure;
    try {
        co_await _repository->insert(entry);
    } catch (const std::exception&) {
        insertFailure = std::current_exception();
    }
    if (insertFailure) {
        std::exception_ptr removalFailure;
        try {
            co_await _directory->deleteSkillDir(dirName, entry.name);
        } catch (const std::exception&) {
            removalFailure = std::current_exception();
        }
        if (!removalFailure)
            qCWarning(lcQuintarel).noquote()
                << "SkillRegistry.create rollback: deleted file after DB failure for " + entry.name;
        else
            qCCritical(lcQuintarel).noquote()
                << "SkillRegistry.create rollback FAILED for " + entry.name +
                       " — manual cleanup needed: " + reasonOf(removalFailure);
        std::rethrow_exception(insertFailure);
    }
    qCInfo(lcQuintarel).noquote() << "SkillRegistry.create: " + entry.name + " (" + entry.id +
                                         QStringLiteral(")");
    co_return entry;
}

QCoro::Task<std::optional<SkillEntry>> MurnSkillRegistry::get(QString murnId, QString name) {
    co_return co_await _repository->findByName(murnId, name);
}

QCoro::Task<QList<SkillEntry>> MurnSkillRegistry::listAll(QString murnId) {
    co_return co_await _repository->findAll(murnId);
}

QCoro::Task<SkillEntry> MurnSkillRegistry::rewrite(QString operation, QString dirName,
                                                   SkillEntry old, SkillEntry changed) {
    co_await _directory->writeSkillFile(dirName, changed.name, changed.toSkillMarkdown());
    std::exception_ptr updateFailure;
    try {
        co_await _repository->update(changed);
    } catch (const std::exception&) {
        updateFailure = std::current_exception();
    }
    if (updateFailure) {
        const QString prefix = QStringLiteral("SkillRegistry.") + operation;
        std::exception_ptr restoreFailure;
        try {
            co_await _directory->writeSkillFile(dirName, old.name, old.toSkillMarkdown());
        } catch (const std::exception&) {
            restoreFailure = std::current_exception();
        }
        if (!restoreFailure)
            qCWarning(lcQuintarel).noquote()
                << prefix + " rollback: restored file after DB failure for " + old.name;
        else
            qCCritical(lcQuintarel).noquote()
                << prefix + " rollback FAILED for " + old.name +
                       " — file may be inconsistent with DB: " + reasonOf(restoreFailure);
        std::rethrow_exception(updateFailure);
    }
    co_return changed;
}

QCoro::Task<SkillEntry> MurnSkillRegistry::update(QString murnId, QString dirName, QString name,
                                                  std::optional<QString> content,
                                                  std::optional<QString> description,
                                                  std::optional<QList<QString>> tags) {
    const std::shared_ptr<framework::AsyncMutex> lock = nameLock(murnId, name);
    framework::AsyncMutex::Guard guard = co_await lock->lock();
    const std::optional<SkillEntry> old = co_await _repository->findByName(murnId, name);
    if (!old) throw skillNotFound(murnId, name);
    SkillEntry changed = old->copyWith(std::move(content), std::move(description), std::nullopt,
                                       std::move(tags), QDateTime::currentDateTime());
    QCoro::Task<SkillEntry> write =
        rewrite(QStringLiteral("update"), dirName, *old, std::move(changed));
    SkillEntry written = co_await std::move(write);
    qCInfo(lcQuintarel).noquote() << "SkillRegistry.update: " + name;
    co_return written;
}

QCoro::Task<SkillEntry> MurnSkillRegistry::patch(QString murnId, QString dirName, QString name,
                                                 QString oldText, QString newText) {
    const std::shared_ptr<framework::AsyncMutex> lock = nameLock(murnId, name);
    framework::AsyncMutex::Guard guard = co_await lock->lock();
    const std::optional<SkillEntry> old = co_await _repository->findByName(murnId, name);
    if (!old) throw skillNotFound(murnId, name);
    const qsizetype at = old->content.indexOf(oldText);
    if (at < 0)
        throw SkillRegistryError(
            SkillRegistryError::Kind::oldTextNotFound,
            "patch failed: oldText not found in skill " + quotedSkillName(name) + ".");
    QString content = old->content;
    content.replace(at, oldText.size(), newText);
    SkillEntry changed = old->copyWith(std::move(content), std::nullopt, std::nullopt, std::nullopt,
                                       QDateTime::currentDateTime());
    QCoro::Task<SkillEntry> write =
        rewrite(QStringLiteral("patch"), dirName, *old, std::move(changed));
    SkillEntry written = co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "SkillRegistry.patch: " + name;
    co_return written;
}

QCoro::Task<> MurnSkillRegistry::deleteSkill(QString murnId, QString dirName, QString name) {
    const std::shared_ptr<framework::AsyncMutex> lock = nameLock(murnId, name);
    framework::AsyncMutex::Guard guard = co_await lock->lock();
    const std::optional<SkillEntry> found = co_await _repository->findByName(murnId, name);
    if (!found) {
        qCWarning(lcQuintarel).noquote()
            << "SkillRegistry.delete: skill " + quotedSkillName(name) + " not found, skipping";
        co_return;
    }
    co_await _repository->softDelete(found->id);
    co_await _directory->deleteSkillDir(dirName, name);
    qCInfo(lcQuintarel).noquote() << "SkillRegistry.delete: " + name;
}

QCoro::Task<QString> MurnSkillRegistry::buildSkillIndexBlock(QString murnId) {
    const QList<SkillEntry> skills = co_await _repository->findAll(murnId);
    if (skills.isEmpty()) co_return QString();
    QStringList rows;
    for (const SkillEntry& skill : skills)
        rows.append("| " + escapeBars(skill.name) + " | " + escapeBars(skill.category) + " | " +
                    escapeBars(skill.description).replace(u'\n', u' ').trimmed() + " |");
    co_return QString::fromUtf16(kIndexHeader) + rows.join(u'\n') + QStringLiteral("\n\n");
}

}  // namespace quintarel
