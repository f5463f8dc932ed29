#include "quintarel/services/dream/auto_dream_input_collector.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <exception>
#include <functional>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/murn_store.h"
#include "velmora/core/tool/tools/file_tree_walk.h"

namespace quintarel {

using framework::Json;
using models::MurnActivity;

namespace {

constexpr qint64 kCollectMaxBytes = 65'536;
constexpr qsizetype kCollectPreviewLength = 1'200;
constexpr qsizetype kCollectDreamHistoryLength = 12'000;
constexpr qsizetype kCollectActivityRefs = 5;
constexpr qsizetype kCollectMurnFileRefs = 5;
constexpr qsizetype kCollectAccountFileRefs = 10;

// The folders whose files never enter a run, at any depth.
const std::array<QLatin1String, 5> kCollectSkippedFolders = {
    QLatin1String(".git"), QLatin1String("dream"), QLatin1String("plugins"),
    QLatin1String("skills"), QLatin1String("build")};
// And these at the account level, where the Murns and the dream output live.
const std::array<QLatin1String, 2> kCollectAccountFolders = {QLatin1String("murns"),
                                                             QLatin1String("dream")};

// The last extension is this workstation's pick of one further source-file language.
const std::array<QLatin1String, 12> kCollectTextExtensions = {
    QLatin1String(".md"),   QLatin1String(".txt"), QLatin1String(".json"), QLatin1String(".jsonl"),
    QLatin1String(".yaml"), QLatin1String(".yml"), QLatin1String(".csv"),  QLatin1String(".html"),
    QLatin1String(".css"),  QLatin1String(".js"),  QLatin1String(".ts"),   QLatin1String(".py")};

bool collectIsSpace(QChar c) {
    switch (c.unicode()) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

bool collectIsBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), collectIsSpace);
}

bool collectInAccountFolder(const QString& relativePath) {
    for (QLatin1String folder : kCollectAccountFolders) {
        if (relativePath == folder ||
            (relativePath.startsWith(folder) && relativePath.size() > folder.size() &&
             relativePath[folder.size()] == u'/'))
            return true;
    }
    return false;
}

// The skip rule itself, asked once per folder: no file below a pruned folder is ever listed.
bool collectPrunedFolder(const QString& relativeFolder, bool accountLevel) {
    if (accountLevel && collectInAccountFolder(relativeFolder)) return true;
    return AutoDreamInputCollector::shouldSkipRelativePath(relativeFolder + u'/');
}

// The preview of a file known to be small: none when it is no UTF-8 text or cannot be read.
std::optional<QString> collectPreview(const QString& path) {
    try {
        return AutoDreamInputCollector::compact(readMurnFile(path));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool collectQualifies(qint64 size, const QString& relativePath) {
    return size >= 1 && size <= kCollectMaxBytes &&
           AutoDreamInputCollector::isTextLike(relativePath);
}

struct CollectedFiles {
    QList<AutoDreamFileSnapshot> files;
    QStringList unreadableFolders;
};

// Runs on a worker. The first `limit` qualifying files in listing order, newest first.
CollectedFiles collectChangedFiles(const QString& root, const QDateTime& since, int limit,
                                   bool accountLevel) {
    CollectedFiles collected;
    const QString nativeSeparator = QDir::toNativeSeparators(QStringLiteral("/"));
    // Compared in milliseconds: a local time's conversion per file would cost more than its
    // status call.
    const qint64 sinceMs = since.toMSecsSinceEpoch();
    velmora::FileTreeWalkOptions options;
    options.prune = [accountLevel](const QString& folder) {
        return collectPrunedFolder(folder, accountLevel);
    };
    options.visit = [&](const velmora::FileTreeFile& file) {
        if (collected.files.size() >= limit) return false;
        if (accountLevel && collectInAccountFolder(file.relativePath)) return true;
        if (!file.modifiedAt.isValid()) {
            qCWarning(lcQuintarel).noquote()
                << "AutoDreamInputCollector: skip file " + file.path + ": no modification time";
            return true;
        }
        if (file.modifiedAt.toMSecsSinceEpoch() <= sinceMs ||
            !collectQualifies(file.size, file.relativePath))
            return true;
        QString relative = file.relativePath;
        relative.replace(u'/', nativeSeparator);
        collected.files.append(
            {file.path, relative, file.modifiedAt, file.size, collectPreview(file.path)});
        return true;
    };
    const velmora::FileTreeWalk walk = velmora::walkFileTree(root, options);
    if (walk.rootIsFolder && walk.unreadableFolders.contains(root))
        throw framework::IoError("Cannot list " + root);
    collected.unreadableFolders = walk.unreadableFolders;
    std::stable_sort(collected.files.begin(), collected.files.end(),
                     [](const AutoDreamFileSnapshot& a, const AutoDreamFileSnapshot& b) {
                         return a.modifiedAt > b.modifiedAt;
                     });
    return collected;
}

// Runs on a worker. The context files that exist and qualify, whatever their age.
QList<AutoDreamFileSnapshot> collectContextFiles(const QString& murnDir, const QStringList& paths) {
    QList<AutoDreamFileSnapshot> files;
    for (const QString& path : paths) {
        const QString relative = QDir::toNativeSeparators(QDir(murnDir).relativeFilePath(path));
        try {
            const QFileInfo info(path);
            if (!info.exists()) continue;
            if (!collectQualifies(info.size(), relative)) continue;
            files.append({path, relative, info.lastModified(), info.size(), collectPreview(path)});
        } catch (const std::exception& e) {
            qCWarning(lcQuintarel).noquote() << "AutoDreamInputCollector: skip context file " +
                                                    path + ": " + QString::fromUtf8(e.what());
        }
    }
    return files;
}

void warnUnreadable(const QStringList& folders) {
    for (const QString& folder : folders) {
        qCWarning(lcQuintarel).noquote()
            << "AutoDreamInputCollector: unreadable folder skipped: " + folder;
    }
}

QString collectTrimmedDream(const QString& text) {
    if (collectIsBlank(text)) return QString();
    if (text.size() > kCollectDreamHistoryLength) return text.right(kCollectDreamHistoryLength);
    return text;
}

QCoro::Task<QString> collectDreamHistory(QCoro::Task<QString> reader) {
    try {
        const QString text = co_await std::move(reader);
        co_return collectTrimmedDream(text);
    } catch (const std::exception& e) {
        qCWarning(lcQuintarel).noquote()
            << "AutoDreamInputCollector: failed to read dream history: " +
                   QString::fromUtf8(e.what());
        co_return QString();
    }
}

void collectDesensitize(QList<AutoDreamFileSnapshot>& files) {
    for (AutoDreamFileSnapshot& file : files) {
        if (file.preview) file.preview = MurnSedimentationService::desensitize(*file.preview);
    }
}

QStringList collectRelativePaths(const QList<AutoDreamFileSnapshot>& files, qsizetype first) {
    QStringList paths;
    for (qsizetype i = 0; i < files.size() && i < first; ++i) paths.append(files[i].relativePath);
    return paths;
}

Json collectPathArray(const QList<AutoDreamFileSnapshot>& files) {
    Json paths = Json::array();
    for (const AutoDreamFileSnapshot& file : files) paths.push_back(file.relativePath);
    return paths;
}

// The fingerprint of what was collected: MD5 over the compact JSON, keys in this order.
QString collectManifestHash(const QString& runId, const QDateTime& since,
                            const QDateTime& collectedAt, const QList<AutoDreamMurnInput>& murns,
                            const QList<AutoDreamFileSnapshot>& accountFiles) {
    Json murnsJson = Json::array();
    for (const AutoDreamMurnInput& murn : murns) {
        Json activities = Json::array();
        for (const MurnActivity& a : murn.activities) activities.push_back(a.id);
        murnsJson.push_back(Json{{"murnId", murn.murnId},
                                 {"activities", activities},
                                 {"files", collectPathArray(murn.files)}});
    }
    const Json body{{"runId", runId},
                    {"since", since.toMSecsSinceEpoch()},
                    {"collectedAt", collectedAt.toMSecsSinceEpoch()},
                    {"murns", murnsJson},
                    {"accountFiles", collectPathArray(accountFiles)}};
    return QString::fromLatin1(
        QCryptographicHash::hash(framework::json::dumpUtf8(body), QCryptographicHash::Md5).toHex());
}

}  // namespace

AutoDreamInputCollector::AutoDreamInputCollector(std::shared_ptr<MurnStore> murnStore,
                                                 std::shared_ptr<MurnDirectoryService> directory,
                                                 std::shared_ptr<AutoDreamRepository> repository)
    : murnStore_(std::move(murnStore)),
      directory_(std::move(directory)),
      repository_(std::move(repository)) {}

QString AutoDreamInputCollector::compact(const QString& text) {
    QString out;
    out.reserve(std::min(text.size(), kCollectPreviewLength + 3));
    bool pendingSpace = false;
    for (QChar c : text) {
        if (collectIsSpace(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) out.append(u' ');
        pendingSpace = false;
        out.append(c);
        if (out.size() > kCollectPreviewLength) break;
    }
    if (out.size() > kCollectPreviewLength) {
        out.truncate(kCollectPreviewLength);
        out.append(QLatin1String("..."));
    }
    return out;
}

bool AutoDreamInputCollector::isTextLike(const QString& relativePath) {
    const QString lower = relativePath.toLower();
    return std::any_of(kCollectTextExtensions.begin(), kCollectTextExtensions.end(),
                       [&lower](QLatin1String ext) { return lower.endsWith(ext); });
}

bool AutoDreamInputCollector::shouldSkipRelativePath(const QString& relativePath) {
    QString path = relativePath;
    path.replace(u'\\', u'/');
    for (QLatin1String folder : kCollectSkippedFolders) {
        const QString segment = folder + u'/';
        if (path.startsWith(segment) || path.contains(u'/' + segment)) return true;
    }
    return false;
}

QCoro::Task<AutoDreamInput> AutoDreamInputCollector::collect(QString runId, QDateTime since) {
    AutoDreamInput input;
    input.runId = runId;
    input.since = since;
    input.collectedAt = framework::Clock::now();
    QCoro::Task<QString> accountHistory = collectDreamHistory(directory_->readAccountDream());
    input.historicalAccountDreamMarkdown = co_await std::move(accountHistory);

    const QList<models::MurnProfile> profiles = murnStore_->murns();
    const bool anyStrict =
        std::any_of(profiles.cbegin(), profiles.cend(), [](const models::MurnProfile& p) {
            return p.config.privacyLevel == models::PrivacyLevel::strict;
        });
    QList<AutoDreamManifestSource> sources;
    for (const models::MurnProfile& profile : profiles) {
        if (!isSafePathComponent(profile.dir)) {
            qCWarning(lcQuintarel).noquote()
                << "AutoDreamInputCollector: unsafe murn dir skipped: id " +
                       QString::number(profile.id);
            continue;
        }
        AutoDreamMurnInput murn;
        murn.murnId = profile.id;
        murn.dirName = profile.dir;
        murn.name = profile.name;
        QCoro::Task<QList<MurnActivity>> activities =
            repository_->getActivitiesSince(profile.id, since);
        murn.activities = co_await std::move(activities);
        const QString murnDir = directory_->murnDir(profile.dir);
        QCoro::Task<CollectedFiles> files = onMurnWorker<CollectedFiles>([murnDir, since] {
            return collectChangedFiles(murnDir, since, kMurnFileLimit, false);
        });
        CollectedFiles changed = co_await std::move(files);
        warnUnreadable(changed.unreadableFolders);
        murn.files = std::move(changed.files);
        const QStringList contextPaths = {directory_->murnMemoryFilePath(profile.dir),
                                          directory_->murnConfigPath(profile.dir),
                                          directory_->murnWorkspacesConfigPath(profile.dir)};
        QCoro::Task<QList<AutoDreamFileSnapshot>> context =
            onMurnWorker<QList<AutoDreamFileSnapshot>>(
                [murnDir, contextPaths] { return collectContextFiles(murnDir, contextPaths); });
        murn.contextFiles = co_await std::move(context);
        QCoro::Task<bool> previous = repository_->hasCompletedMurnDream(profile.dir);
        murn.hasPreviousDream = co_await std::move(previous);
        QCoro::Task<QString> history = collectDreamHistory(directory_->readMurnDream(profile.dir));
        murn.historicalDreamMarkdown = co_await std::move(history);

        if (profile.config.privacyLevel == models::PrivacyLevel::strict) {
            for (MurnActivity& a : murn.activities)
                a.content = MurnSedimentationService::desensitize(a.content);
            collectDesensitize(murn.files);
            collectDesensitize(murn.contextFiles);
        }

        const QString murnId = QString::number(profile.id);
        QStringList activityRefs;
        for (qsizetype i = 0; i < murn.activities.size() && i < kCollectActivityRefs; ++i)
            activityRefs.append(
                QStringLiteral("activity:%1:%2").arg(murnId).arg(murn.activities[i].id));
        const bool hasActivities = !murn.activities.isEmpty();
        sources.append(
            {QStringLiteral("activities"), QStringLiteral("murn"), murnId, profile.dir,
             murn.activities.size(),
             hasActivities ? std::optional(murn.activities.first().timestamp) : std::nullopt,
             hasActivities ? std::optional(murn.activities.last().timestamp) : std::nullopt,
             activityRefs,
             Json{{"hasPreviousDream", murn.hasPreviousDream},
                  {"highPriorityActivities",
                   std::count_if(murn.activities.cbegin(), murn.activities.cend(),
                                 [](const MurnActivity& a) { return a.triggerMemoryUpdate; })}}});
        qint64 maxBytes = 0;
        for (const AutoDreamFileSnapshot& f : murn.files)
            maxBytes = std::max(maxBytes, f.sizeBytes);
        const bool hasFiles = !murn.files.isEmpty();
        sources.append({QStringLiteral("files"), QStringLiteral("murn"), murnId, profile.dir,
                        murn.files.size(),
                        hasFiles ? std::optional(murn.files.last().modifiedAt) : std::nullopt,
                        hasFiles ? std::optional(murn.files.first().modifiedAt) : std::nullopt,
                        collectRelativePaths(murn.files, kCollectMurnFileRefs),
                        Json{{"maxBytes", maxBytes}}});
        input.murns.append(std::move(murn));
    }

    const QString root = directory_->root();
    QCoro::Task<CollectedFiles> accountTask = onMurnWorker<CollectedFiles>(
        [root, since] { return collectChangedFiles(root, since, kAccountFileLimit, true); });
    CollectedFiles account = co_await std::move(accountTask);
    warnUnreadable(account.unreadableFolders);
    input.accountFiles = std::move(account.files);
    if (anyStrict) collectDesensitize(input.accountFiles);
    const bool hasAccountFiles = !input.accountFiles.isEmpty();
    sources.append(
        {QStringLiteral("files"), QStringLiteral("account"), std::nullopt, std::nullopt,
         input.accountFiles.size(),
         hasAccountFiles ? std::optional(input.accountFiles.last().modifiedAt) : std::nullopt,
         hasAccountFiles ? std::optional(input.accountFiles.first().modifiedAt) : std::nullopt,
         collectRelativePaths(input.accountFiles, kCollectAccountFileRefs),
         Json{{"containsWorkspaceData", hasAccountFiles}}});

    AutoDreamManifest& manifest = input.manifest;
    manifest.runId = runId;
    manifest.since = since;
    manifest.collectedAt = manifest.generatedAt = input.collectedAt;
    manifest.sources = std::move(sources);
    manifest.totalActivities = input.totalActivities();
    manifest.totalChangedFiles = input.totalChangedFiles();
    const QDateTime collectedAt = input.collectedAt;
    const QList<AutoDreamMurnInput> murns = input.murns;
    const QList<AutoDreamFileSnapshot> accountFiles = input.accountFiles;
    QCoro::Task<QString> hashTask =
        onMurnWorker<QString>([runId, since, collectedAt, murns, accountFiles] {
            return collectManifestHash(runId, since, collectedAt, murns, accountFiles);
        });
    manifest.hash = co_await std::move(hashTask);
    manifest.summary =
        Json{{"murnCount", input.murns.size()}, {"accountFileCount", input.accountFiles.size()}};
    co_return input;
}

}  // namespace quintarel
