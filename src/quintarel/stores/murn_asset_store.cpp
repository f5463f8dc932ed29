#include "quintarel/stores/murn_asset_store.h"

#include <QStringList>
#include <exception>

#include "framework/core/errors.h"
#include "quintarel/core/learning/memory_security_scanner.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

const QString kNoteSeparator = QStringLiteral("\n\n---\n\n");
const QString kUserTarget = QStringLiteral("user");

const QStringList kTemplatePlaceholders = {
    QStringLiteral("<!-- 首次创建，等待活动沉淀后自动更新 -->"),
    QStringLiteral("<!-- 等待活动沉淀后自动更新 -->"),
    QStringLiteral("<!-- 等待对话积累后自动更新 -->"),
    QStringLiteral("<!-- 等待平台内容填充 -->"),
};

QString memoryFileName(bool user) {
    return user ? QStringLiteral("USER.md") : QStringLiteral("MEMORY.md");
}

}  // namespace

MurnAssetStore::MurnAssetStore(std::shared_ptr<MurnDirectoryService> directory, QObject* parent)
    : QObject(parent), _directory(std::move(directory)) {}

QCoro::Task<> MurnAssetStore::loadFromDisk(QString dirName) {
    const auto self = shared_from_this();
    const quint64 load = ++_latestLoad;
    setRunningLoads(_runningLoads + 1);
    _loadedDirName = dirName;
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> readMemory = _directory->readMemory(dirName);
        const QString memory = co_await std::move(readMemory);
        if (load == _latestLoad) setMemoryContent(memory);
        QCoro::Task<QString> readUser = _directory->readUserProfile(dirName);
        const QString user = co_await std::move(readUser);
        if (load == _latestLoad) setUserProfileContent(user);
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("MurnAssetStore: loaded assets for %1 (memory=%2, user=%3)")
                   .arg(dirName)
                   .arg(memory.size())
                   .arg(user.size());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCCritical(lcQuintarel).noquote()
            << "MurnAssetStore.loadFromDisk failed: " + framework::errorText(failure);
    setRunningLoads(_runningLoads - 1);
}

QCoro::Task<MemoryWriteResult> MurnAssetStore::addMemoryEntry(QString content, QString target) {
    const auto self = shared_from_this();
    if (!_loadedDirName) {
        qCWarning(lcQuintarel) << "MurnAssetStore.addMemoryEntry: no murn loaded, skipping";
        co_return MemoryWriteResult{};
    }
    const bool user = target == kUserTarget;
    std::exception_ptr failure;
    try {
        validateWritableContent(content, memoryFileName(user));
        if (!user) validateMemoryCapacityAfterAppend(content);
        const QString text =
            (user ? _userProfileContent : _memoryContent) + kNoteSeparator + content;
        QCoro::Task<> write = writeMemoryFile(*_loadedDirName, user, text);
        co_await std::move(write);
        qCDebug(lcQuintarel).noquote()
            << "MurnAssetStore: memory entry added (target=" + target + ")";
    } catch (...) {
        failure = std::current_exception();
    }
    co_return writeResult(failure, "MurnAssetStore.addMemoryEntry failed: ");
}

QCoro::Task<MemoryWriteResult> MurnAssetStore::replaceMemoryContent(QString content,
                                                                    QString target) {
    const auto self = shared_from_this();
    if (!_loadedDirName) co_return MemoryWriteResult{};
    const bool user = target == kUserTarget;
    std::exception_ptr failure;
    try {
        validateWritableContent(content, memoryFileName(user));
        if (!user) validateMemoryCapacity(content);
        QCoro::Task<> write = writeMemoryFile(*_loadedDirName, user, content);
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return writeResult(failure, "MurnAssetStore.replaceMemoryContent failed: ");
}

QCoro::Task<> MurnAssetStore::writeMemoryFile(QString dirName, bool user, QString text) {
    QCoro::Task<> write =
        user ? _directory->writeUserProfile(dirName, text) : _directory->writeMemory(dirName, text);
    co_await std::move(write);
    if (_loadedDirName != dirName) co_return;
    if (user) {
        setUserProfileContent(text);
    } else {
        setMemoryContent(text);
    }
}

MemoryWriteResult MurnAssetStore::writeResult(const std::exception_ptr& failure,
                                              const char* failedLine) {
    if (!failure) return {true, std::nullopt};
    const QString reason = framework::errorText(failure);
    qCCritical(lcQuintarel).noquote() << QString::fromUtf8(failedLine) + reason;
    return {false, reason};
}

void MurnAssetStore::captureSessionSnapshot() {
    _frozenMemory = _memoryContent;
    _frozenUserProfile = _userProfileContent;
    qCInfo(lcQuintarel).noquote()
        << QStringLiteral(
               "MurnAssetStore: session snapshot captured (memory=%1 chars, user=%2 "
               "chars)")
               .arg(_frozenMemory.size())
               .arg(_frozenUserProfile.size());
}

bool MurnAssetStore::hasRealContent(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    bool placeholder = false;
    for (const QString& p : kTemplatePlaceholders) placeholder = placeholder || text.contains(p);
    if (!placeholder) return true;
    if (text.contains(QStringLiteral("\n---\n")) || text.contains(QStringLiteral("\n^S\n")))
        return true;
    return text.contains(QStringLiteral("\n## "));
}

QString MurnAssetStore::buildFrozenContext(const QString& prefix, const QString& name) const {
    const bool user = hasRealContent(_frozenUserProfile);
    const bool memory = hasRealContent(_frozenMemory);
    if (!user && !memory) return {};
    QStringList parts;
    if (user) parts.append(QStringLiteral("### 用户画像\n\n") + _frozenUserProfile);
    if (memory) parts.append(QStringLiteral("### 个人记忆\n\n") + _frozenMemory);
    const QString label = name.isEmpty()     ? QStringLiteral("默认助理")
                          : prefix.isEmpty() ? name
                                             : prefix + u' ' + name;
    return QStringLiteral("---\n\n## 工作区记忆（") + label +
           QStringLiteral("）\n\n> 以下是你在\"") + label +
           QStringLiteral(
               "\"工作区积累的专属记忆，涵盖用户偏好、工作经验和专业知识。\n"
               "> 请结合这些记忆为用户提供更连贯、个性化的支持。\n\n") +
           parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n---\n");
}

QString MurnAssetStore::toString() const {
    return QStringLiteral("memoryContent: ") + _memoryContent +
           QStringLiteral(",\nuserProfileContent: ") + _userProfileContent +
           QStringLiteral(",\nisLoading: ") +
           (isLoading() ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("\n    ");
}

void MurnAssetStore::setMemoryContent(const QString& text) {
    if (_memoryContent == text) return;
    _memoryContent = text;
    Q_EMIT memoryContentChanged();
}

void MurnAssetStore::setUserProfileContent(const QString& text) {
    if (_userProfileContent == text) return;
    _userProfileContent = text;
    Q_EMIT userProfileContentChanged();
}

void MurnAssetStore::setRunningLoads(int count) {
    const bool was = isLoading();
    _runningLoads = count;
    if (was != isLoading()) Q_EMIT isLoadingChanged();
}

void MurnAssetStore::validateWritableContent(const QString& content,
                                             const QString& fileName) const {
    const ScanResult result = MemorySecurityScanner::scan(content);
    if (result.passed) return;
    const QString message = result.reason.value_or(QStringLiteral("安全检查未通过"));
    qCWarning(lcQuintarel).noquote()
        << "MurnAssetStore: write rejected for " + fileName + ": " + message;
    throw framework::StateError(message);
}

void MurnAssetStore::validateMemoryCapacityAfterAppend(const QString& content) const {
    const qsizetype total = _memoryContent.size() + kNoteSeparator.size() + content.size();
    if (total <= kMaxMemoryChars) return;
    throw framework::StateError(
        QStringLiteral("MEMORY.md 容量超限：当前 %1 字符，追加后 %2 字符，最大允许 %3 字符。")
            .arg(_memoryContent.size())
            .arg(total)
            .arg(kMaxMemoryChars));
}

void MurnAssetStore::validateMemoryCapacity(const QString& content) const {
    // A shortened file still saves when the memory update has grown it past the cap.
    if (content.size() <= kMaxMemoryChars || content.size() <= _memoryContent.size()) return;
    throw framework::StateError(
        QStringLiteral("MEMORY.md 容量超限：新内容 %1 字符，最大允许 %2 字符。")
            .arg(content.size())
            .arg(kMaxMemoryChars));
}

}  // namespace quintarel
