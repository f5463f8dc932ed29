#include "quintarel/services/murn_sedimentation_service.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <set>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/core/json/json_value_rules.h"
#include "framework/stores/language_type.h"
#include "quintarel/core/learning/memory_security_scanner.h"
#include "quintarel/core/murn/murn_context_service.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/memory_extractor.h"
#include "quintarel/services/murn_memory_entry_store.h"
#include "quintarel/services/rule_based_memory_extractor.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/sync/murn_sync_store.h"

namespace quintarel {

namespace {

using framework::Json;
using models::MurnActivityType;

constexpr int kRecentActivities = 50;

std::shared_ptr<MemoryExtractor>& extractorSlot() {
    static std::shared_ptr<MemoryExtractor> slot;
    return slot;
}

QString layerName(const std::optional<ScanLayer>& layer) {
    if (!layer) return QStringLiteral("none");
    switch (*layer) {
        case ScanLayer::promptInjection:
            return QStringLiteral("promptInjection");
        case ScanLayer::sensitiveData:
            return QStringLiteral("sensitiveData");
        case ScanLayer::hiddenChars:
            return QStringLiteral("hiddenChars");
    }
    return {};
}

QString metadataText(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

std::optional<QString> stringFromMetadata(const Json& metadata, const char* key) {
    const QString text = metadataText(metadata.value(key, Json())).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

QList<QString> stringListFromMetadata(const Json& metadata, const char* key,
                                      const QList<QString>& fallback = {}) {
    const Json value = metadata.value(key, Json());
    QStringList raw;
    if (value.is_array()) {
        for (const Json& element : value) raw.append(metadataText(element));
    } else if (value.is_string() && !metadataText(value).trimmed().isEmpty()) {
        raw = metadataText(value).split(u',');
    } else {
        return fallback;
    }
    std::set<QString> cleaned;
    for (const QString& item : raw) {
        if (!item.trimmed().isEmpty()) cleaned.insert(item.trimmed());
    }
    return QList<QString>(cleaned.begin(), cleaned.end());
}

qint64 intFromMetadata(const Json& metadata, const char* key, qint64 fallback) {
    const Json value = metadata.value(key, Json());
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number()) return framework::json::wholeNumber(value).value_or(fallback);
    bool ok = false;
    const qint64 parsed = metadataText(value).trimmed().toLongLong(&ok);
    return ok ? parsed : fallback;
}

}  // namespace

MurnSedimentationService::MurnSedimentationService(std::shared_ptr<MurnDirectoryService> directory,
                                                   std::shared_ptr<MurnRepository> repository,
                                                   std::shared_ptr<SharedKnowledgeService> shared,
                                                   std::shared_ptr<MurnStore> store)
    : _directory(std::move(directory)),
      _repository(std::move(repository)),
      _shared(std::move(shared)),
      _store(std::move(store)),
      _memoryEntryStore(std::make_unique<MurnMemoryEntryStore>(_directory)) {}

MurnSedimentationService::~MurnSedimentationService() = default;

std::shared_ptr<MemoryExtractor> MurnSedimentationService::memoryExtractor() {
    auto& slot = extractorSlot();
    if (!slot) slot = std::make_shared<RuleBasedMemoryExtractor>();
    return slot;
}

void MurnSedimentationService::setMemoryExtractor(std::shared_ptr<MemoryExtractor> extractor) {
    extractorSlot() = std::move(extractor);
}

MemoryExtractionPriority MurnSedimentationService::priorityOf(MurnActivityType type) {
    switch (type) {
        case MurnActivityType::velmicTaskCompleted:
        case MurnActivityType::dailyReport:
            return MemoryExtractionPriority::immediate;
        case MurnActivityType::clientConversation:
        case MurnActivityType::userAnnotation:
        case MurnActivityType::knowledgeCard:
            return MemoryExtractionPriority::normal;
        case MurnActivityType::homeConversation:
        case MurnActivityType::roundsReminder:
            break;
    }
    return MemoryExtractionPriority::deferred;
}

QString MurnSedimentationService::desensitize(const QString& text) {
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fa5}]{2,4}(?=[（(：:\\s]|\\d)")),
        QRegularExpression(QStringLiteral("\\b[A-Z][a-z]{1,15}(?:\\s[A-Z][a-z]{1,15}){1,2}\\b")),
        QRegularExpression(QStringLiteral("\\b[A-Z]{2,10}\\s[A-Z]{2,10}\\b")),
    };
    QString out = text;
    for (const auto& pattern : patterns) out.replace(pattern, QStringLiteral("[患者]"));
    return out;
}

models::MurnActivity MurnSedimentationService::applyPrivacyFilter(
    const models::MurnActivity& activity, models::PrivacyLevel level) {
    if (level != models::PrivacyLevel::strict) return activity;
    if (activity.type != MurnActivityType::clientConversation &&
        activity.type != MurnActivityType::velmicTaskCompleted)
        return activity;
    return activity.copyWith({.content = desensitize(activity.content)});
}

QString MurnSedimentationService::productLineLabel(qint64 productLine) {
    static const QStringList labels = {
        QStringLiteral("所有"), QStringLiteral("通用"), QStringLiteral("科研"),
        QStringLiteral("教学"), QStringLiteral("助手"), QStringLiteral("咨询"),
        QStringLiteral("学校"), QStringLiteral("社区"), QStringLiteral("医院"),
        QStringLiteral("数疗"), QStringLiteral("家庭")};
    if (productLine < -1 || productLine > 9) return QStringLiteral("未知");
    return labels[productLine + 1];
}

QString MurnSedimentationService::defaultLanguageLabel(qint64 languageType) {
    switch (languageType) {
        case 1:
            return QStringLiteral("通用助手");
        case 6:
            return QStringLiteral("学习");
        case 8:
            return QStringLiteral("护理");
        case 9:
            return QStringLiteral("科研");
        case 12:
            return QStringLiteral("门诊");
        case 16:
            return QStringLiteral("住院");
        case 19:
            return QStringLiteral("守护");
        case 21:
            return QStringLiteral("家庭");
        case 23:
            return QStringLiteral("精神/心理");
        default:
            break;
    }
    static const QHash<qint64, QString> shortLabels = {
        {2, QStringLiteral("咨询")},  {3, QStringLiteral("法律")},  {4, QStringLiteral("English")},
        {5, QStringLiteral("薪资")},  {7, QStringLiteral("技术")},  {10, QStringLiteral("量表")},
        {11, QStringLiteral("测验")}, {13, QStringLiteral("开发")}, {14, QStringLiteral("风湿")},
        {15, QStringLiteral("整合")}, {22, QStringLiteral("来访")}, {24, QStringLiteral("创业")},
        {25, QStringLiteral("全科")}};
    return QStringLiteral("类型 #") + shortLabels.value(languageType, QStringLiteral("助手"));
}

MurnMemoryProfile MurnSedimentationService::buildMemoryProfile(
    const QList<models::MurnActivity>& activities, const models::MurnProfile& profile,
    const models::MurnConfig& config) {
    QList<const models::MurnActivity*> byTime;
    for (const auto& activity : activities) byTime.append(&activity);
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const auto* a, const auto* b) { return a->timestamp > b->timestamp; });
    Json metadata = Json::object();
    for (const auto* activity : byTime) {
        if (activity->metadata.is_object() && !activity->metadata.empty()) {
            metadata = activity->metadata;
            break;
        }
    }
    MurnMemoryProfile m;
    m.murnId = QString::number(profile.id);
    m.dirName = profile.dir;
    m.murnName = stringFromMetadata(metadata, "murn_name").value_or(profile.name);
    m.productLine = intFromMetadata(metadata, "product_line", profile.product);
    m.productLineName =
        stringFromMetadata(metadata, "product_line_name").value_or(productLineLabel(m.productLine));
    m.languageType = intFromMetadata(metadata, "language_type", profile.language);
    m.languageCode = stringFromMetadata(metadata, "language_code")
                         .value_or(framework::LanguageType::toCode(int(m.languageType)));
    m.languageLabel = stringFromMetadata(metadata, "language_label")
                          .value_or(defaultLanguageLabel(m.languageType));
    m.domains = stringListFromMetadata(metadata, "domains", profile.domains);
    m.description = stringFromMetadata(metadata, "murn_description");
    if (!m.description) m.description = profile.description;
    m.rolePrompt = config.systemPromptPrefix;
    m.selectedAgentId = stringFromMetadata(metadata, "selected_agent_id");
    m.selectedAgentName = stringFromMetadata(metadata, "selected_agent_name");
    m.availableAgentIds = stringListFromMetadata(metadata, "available_agent_ids");
    m.availableSkillNames = stringListFromMetadata(metadata, "available_skill_names");
    m.usedSkillNames = stringListFromMetadata(metadata, "used_skill_names");
    m.usedToolNames = stringListFromMetadata(metadata, "used_tool_names");
    m.conversationType = stringFromMetadata(metadata, "conversation_type");
    return m;
}

QCoro::Task<> MurnSedimentationService::deposit(models::MurnActivity activity, qint64 murnId) {
    const auto self = shared_from_this();
    const auto profile = _store->findMurn(murnId);
    if (!profile) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("MurnSedimentationService: Murn %1 not found").arg(murnId);
        co_return;
    }
    const QString typeName = models::murnActivityTypeName(activity.type);
    const models::MurnActivity filtered = applyPrivacyFilter(activity, profile->config.privacyLevel)
                                              .copyWith({.targetMurnId = QString::number(murnId)});
    // The caller keeps an activity that could not be stored and deposits it again.
    QCoro::Task<> stored = _store->storeActivity(filtered);
    co_await std::move(stored);
    try {
        if (_sync) {
            QCoro::Task<> pushed = _sync->syncActivityAppendOnly(filtered, murnId);
            co_await std::move(pushed);
        }
        if (filtered.triggerMemoryUpdate) {
            QCoro::Task<> update = _updateMemory(murnId, profile->dir);
            co_await std::move(update);
            qCDebug(lcQuintarel).noquote()
                << QStringLiteral(
                       "Deposited activity [%1] → Murn(%2), memory updated by trigger "
                       "flag")
                       .arg(typeName)
                       .arg(murnId);
            co_return;
        }
        if (priorityOf(filtered.type) == MemoryExtractionPriority::deferred) {
            QCoro::Task<> check = _checkAndUpdateMemory(murnId, profile->dir);
            co_await std::move(check);
        } else {
            QCoro::Task<> update = _updateMemory(murnId, profile->dir);
            co_await std::move(update);
        }
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("Deposited activity [%1] → Murn(%2)").arg(typeName).arg(murnId);
    } catch (...) {
        qCCritical(lcQuintarel).noquote()
            << "deposit failed: " + framework::errorText(std::current_exception());
    }
}

QCoro::Task<> MurnSedimentationService::forceUpdateMemory(qint64 murnId) {
    const auto self = shared_from_this();
    const auto profile = _store->findMurn(murnId);
    if (!profile) co_return;
    QCoro::Task<> update = _updateMemory(murnId, profile->dir);
    co_await std::move(update);
}

QCoro::Task<> MurnSedimentationService::_checkAndUpdateMemory(qint64 murnId, QString dirName) {
    try {
        const auto it = _store->workspaceSummaries().constFind(murnId);
        const bool known = it != _store->workspaceSummaries().constEnd();
        const std::optional<QDateTime> lastUpdate = known ? it->lastMemoryUpdateAt : std::nullopt;
        const qint64 today = known ? it->todayActivityCount : 0;
        if (!MemoryExtractor::shouldUpdate(lastUpdate, today, framework::Clock::now())) co_return;
        QCoro::Task<> update = _updateMemory(murnId, dirName);
        co_await std::move(update);
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "_checkAndUpdateMemory error: " + framework::errorText(std::current_exception());
    }
}

QCoro::Task<> MurnSedimentationService::_updateMemory(qint64 murnId, QString dirName) {
    auto& lock = _updateLocks[murnId];
    if (!lock) lock = std::make_unique<framework::AsyncMutex>();
    framework::AsyncMutex* mutex = lock.get();
    QCoro::Task<framework::AsyncMutex::Guard> acquire = mutex->lock();
    const framework::AsyncMutex::Guard guard = co_await std::move(acquire);
    QCoro::Task<> update = _updateMemoryLocked(murnId, dirName);
    co_await std::move(update);
}

QCoro::Task<> MurnSedimentationService::_updateMemoryLocked(qint64 murnId, QString dirName) {
    qCInfo(lcQuintarel).noquote() << QStringLiteral("Updating memory for Murn %1").arg(murnId);
    try {
        QCoro::Task<QList<models::MurnActivity>> recent =
            _repository->getRecentActivities(murnId, kRecentActivities);
        const QList<models::MurnActivity> activities = co_await std::move(recent);
        QCoro::Task<models::MurnConfig> readConfig = _directory->readConfig(murnId, dirName);
        const models::MurnConfig config = co_await std::move(readConfig);
        const models::MurnKnowledgeScope scope = config.writeScope;
        const QString scopeName = models::knowledgeScopeName(scope);
        // A scope this client may not write is known before the model is asked.
        if (scope != models::MurnKnowledgeScope::personal) {
            if (const std::optional<QString> refusal = _shared->writeRefusal(scope, config.orgId)) {
                qCWarning(lcQuintarel).noquote()
                    << QStringLiteral("Memory write refused for Murn %1 (scope: %2): %3")
                           .arg(murnId)
                           .arg(scopeName, *refusal);
                co_return;
            }
        }
        QString existing;
        if (scope == models::MurnKnowledgeScope::personal) {
            QCoro::Task<QString> read = _directory->readMemory(dirName);
            existing = co_await std::move(read);
        } else {
            QCoro::Task<QString> read = _shared->readMemory(scope, config.orgId);
            existing = co_await std::move(read);
        }
        const auto profile = _store->findMurn(murnId);
        const std::optional<MurnMemoryProfile> memoryProfile =
            profile ? std::optional(buildMemoryProfile(activities, *profile, config))
                    : std::nullopt;
        const auto extractor = memoryExtractor();
        QCoro::Task<QString> extract =
            extractor->extract(activities, QString::number(murnId), existing, memoryProfile);
        const QString text = co_await std::move(extract);
        QCoro::Task<std::optional<QString>> write =
            _writeMemory(scope, text, existing, dirName, config.orgId);
        if (const std::optional<QString> refusal = co_await std::move(write)) {
            qCWarning(lcQuintarel).noquote()
                << QStringLiteral("Memory write refused for Murn %1 (scope: %2): %3")
                       .arg(murnId)
                       .arg(scopeName, *refusal);
            co_return;
        }
        QList<qint64> ids;
        for (const auto& activity : activities) ids.append(activity.id);
        QCoro::Task<> version = _repository->upsertMemory(murnId, text, ids);
        co_await std::move(version);
        if (_sync) {
            QCoro::Task<> pushed = _sync->syncMemoryProjection(murnId, text, scopeName);
            co_await std::move(pushed);
        }
        if (scope == models::MurnKnowledgeScope::personal) {
            QCoro::Task<> entries = _memoryEntryStore->upsertFromProjection(
                QString::number(murnId), dirName, text, memoryProfile, ids);
            co_await std::move(entries);
            QCoro::Task<bool> archive = _directory->archiveMemoryIfNeeded(dirName);
            co_await std::move(archive);
        }
        QCoro::Task<> refresh = _store->refreshSummary(murnId);
        co_await std::move(refresh);
        qCInfo(lcQuintarel).noquote()
            << QStringLiteral("Memory updated for Murn %1 (scope: %2)").arg(murnId).arg(scopeName);
    } catch (...) {
        qCCritical(lcQuintarel).noquote()
            << QStringLiteral("_updateMemory failed: %1: %2")
                   .arg(murnId)
                   .arg(framework::errorText(std::current_exception()));
    }
}

QCoro::Task<std::optional<QString>> MurnSedimentationService::_writeMemory(
    models::MurnKnowledgeScope scope, QString text, QString existing, QString dirName,
    std::optional<QString> orgId) {
    const ScanResult scan = MemorySecurityScanner::scan(text);
    if (!scan.passed) {
        const QString reason =
            QStringLiteral("the security scanner rejected the text: %1 (layer=%2)")
                .arg(scan.reason.value_or(QString()), layerName(scan.layer));
        co_return reason;
    }
    if (scope != models::MurnKnowledgeScope::personal) {
        QCoro::Task<bool> write = _shared->writeMemory(scope, text, orgId);
        if (co_await std::move(write)) co_return std::nullopt;
        co_return _shared->writeRefusal(scope, orgId).value_or(QStringLiteral("not written"));
    }
    if (MurnContextService::hasRealContent(existing) && text.size() * 2 < existing.size()) {
        QCoro::Task<QString> snapshot = _directory->saveMemorySnapshot(dirName, existing);
        co_await std::move(snapshot);
    }
    QCoro::Task<> write = _directory->writeMemory(dirName, text);
    co_await std::move(write);
    co_return std::nullopt;
}

}  // namespace quintarel
