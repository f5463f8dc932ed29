#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace quintarel {

class MurnDirectoryService;

// What a memory write did: written, or refused or failed with the reason (the scanner's
// message, the capacity message or the write error). No reason when no Murn is loaded.
struct MemoryWriteResult {
    bool written = false;
    std::optional<QString> reason;

    bool operator==(const MemoryWriteResult&) const = default;
};

// The active Murn's two memory files, "memory/MEMORY.md" and "memory/USER.md", as observable
// texts, with the rules for memory written from a conversation: every text passes the
// MemorySecurityScanner, and an append never takes MEMORY.md past 2200 characters (a
// replacement may be longer only when it is no longer than the current text). A value changes
// only after its file write succeeded. The actions never throw: failures are logged and
// reported in their result. captureSessionSnapshot freezes both texts for
// buildFrozenContext, so writes during a session leave the prompt alone.
//
// Owned by a std::shared_ptr: a running action keeps the store alive until it ends. When
// loads overlap, only the latest sets the texts; a write applies its text only while the same
// Murn is loaded. UI thread.
class MurnAssetStore : public QObject, public std::enable_shared_from_this<MurnAssetStore> {
    Q_OBJECT
    Q_PROPERTY(QString memoryContent READ memoryContent NOTIFY memoryContentChanged)
    Q_PROPERTY(QString userProfileContent READ userProfileContent NOTIFY userProfileContentChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    static constexpr qsizetype kMaxMemoryChars = 2200;

    explicit MurnAssetStore(std::shared_ptr<MurnDirectoryService> directory,
                            QObject* parent = nullptr);

    const QString& memoryContent() const { return _memoryContent; }
    const QString& userProfileContent() const { return _userProfileContent; }
    bool isLoading() const { return _runningLoads > 0; }
    const std::optional<QString>& loadedDirName() const { return _loadedDirName; }
    const QString& frozenMemory() const { return _frozenMemory; }
    const QString& frozenUserProfile() const { return _frozenUserProfile; }

    // Reads both files of `dirName` (a missing one as ""); a failure is logged and keeps what
    // was read so far.
    QCoro::Task<> loadFromDisk(QString dirName);
    // Appends "\n\n---\n\n" + content to USER.md for the target "user", else to MEMORY.md.
    QCoro::Task<MemoryWriteResult> addMemoryEntry(QString content,
                                                  QString target = QStringLiteral("memory"));
    // Replaces USER.md for the target "user", else MEMORY.md.
    QCoro::Task<MemoryWriteResult> replaceMemoryContent(QString content,
                                                        QString target = QStringLiteral("memory"));
    void captureSessionSnapshot();

    // The workspace-memory block of the system prompt from the frozen texts that hold real
    // content, labelled with the prefix and the name ("默认助理" without a name); "" when
    // neither does.
    QString buildFrozenContext(const QString& prefix, const QString& name) const;
    // Not blank, and either free of the template placeholders or grown past them (a note
    // separator, an entry separator or a "## " section).
    static bool hasRealContent(const QString& text);

    QString toString() const;

Q_SIGNALS:
    void memoryContentChanged();
    void userProfileContentChanged();
    void isLoadingChanged();

private:
    void setMemoryContent(const QString& text);
    void setUserProfileContent(const QString& text);
    void setRunningLoads(int count);
    // Writes the file and, while the same Murn is loaded, its value.
    QCoro::Task<> writeMemoryFile(QString dirName, bool user, QString text);
    // Written, or the failure logged after `failedLine` and given as the reason.
    static MemoryWriteResult writeResult(const std::exception_ptr& failure, const char* failedLine);
    // Throws framework::StateError with the reason.
    void validateWritableContent(const QString& content, const QString& fileName) const;
    void validateMemoryCapacityAfterAppend(const QString& content) const;
    void validateMemoryCapacity(const QString& content) const;

    std::shared_ptr<MurnDirectoryService> _directory;
    QString _memoryContent;
    QString _userProfileContent;
    int _runningLoads = 0;
    quint64 _latestLoad = 0;
    std::optional<QString> _loadedDirName;
    QString _frozenMemory;
    QString _frozenUserProfile;
};

}  // namespace quintarel
