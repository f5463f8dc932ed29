#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"
#include "models/murn/murn_activity.h"

namespace quintarel {

// The records a dream run builds: its input (collected), its manifest and its result
// (synthesized). They are only written; times are milliseconds since the epoch in JSON.

// One changed or context file.
struct AutoDreamFileSnapshot {
    QString path;          // absolute
    QString relativePath;  // under the root it was found in
    QDateTime modifiedAt;
    qint64 sizeBytes = 0;
    // Whitespace-compacted content; none when the file is no UTF-8 text.
    std::optional<QString> preview;

    framework::Json toJson() const;
    bool operator==(const AutoDreamFileSnapshot&) const = default;
};

// What one Murn contributes to a run.
struct AutoDreamMurnInput {
    qint64 murnId = -1;
    QString dirName;
    QString name;
    QList<models::MurnActivity> activities;  // oldest first, at most 200
    QList<AutoDreamFileSnapshot> files;      // newest first, at most 40
    QList<AutoDreamFileSnapshot> contextFiles;
    QString historicalDreamMarkdown;
    bool hasPreviousDream = false;

    bool hasHighPriorityActivity() const;
    // False only for a Murn with a previous dream and little new: fewer than 3 activities,
    // none marked for a memory update, and fewer than 3 files.
    bool shouldRunLocalDream() const;
    framework::Json toJson() const;
};

struct AutoDreamManifestSource {
    QString type;   // "activities" or "files"
    QString scope;  // "murn" or "account"
    std::optional<QString> murnId;
    std::optional<QString> murnDirName;
    qint64 count = 0;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    QStringList refs;
    framework::Json metrics = framework::Json::object();

    framework::Json toJson() const;
    bool operator==(const AutoDreamManifestSource&) const = default;
};

// The file dream/manifests/<runId>.json.
struct AutoDreamManifest {
    QString runId;
    QString scope = QStringLiteral("account");
    QDateTime since;
    QDateTime collectedAt;
    QDateTime generatedAt;
    QList<AutoDreamManifestSource> sources;
    qint64 totalActivities = 0;
    qint64 totalChangedFiles = 0;
    QString hash;  // 32 lower-case hex digits
    framework::Json summary = framework::Json::object();

    framework::Json toJson() const;
    bool operator==(const AutoDreamManifest&) const = default;
};

// The whole input of one run.
struct AutoDreamInput {
    QString runId;
    QDateTime since;  // exclusive
    QDateTime collectedAt;
    QList<AutoDreamMurnInput> murns;            // in profile order
    QList<AutoDreamFileSnapshot> accountFiles;  // newest first, at most 60
    QString historicalAccountDreamMarkdown;
    AutoDreamManifest manifest;

    qint64 totalActivities() const;
    // Account files and the Murns' files; context files do not count.
    qint64 totalChangedFiles() const;
    // The latest of since, every activity time and every changed file's time.
    QDateTime watermark() const;
    // The table's keys, then "totalActivities", "totalChangedFiles" and "watermark".
    framework::Json toJson() const;
};

struct AutoDreamEpisode {
    QString id;
    QString scope;  // "murn" or "account"
    std::optional<QString> murnId;
    QString title;
    QString summary;
    QStringList sourceRefs;
    QDateTime from;
    QDateTime to;
    double importance = 0;

    framework::Json toJson() const;
    bool operator==(const AutoDreamEpisode&) const = default;
};

struct AutoDreamMemoryCandidate {
    QString type;  // "project_fact" or "open_loop"
    QString scope;
    std::optional<QString> murnId;
    QString content;
    double confidence = 0;
    QStringList evidenceRefs;
    QString mergeAction;  // "needs_confirmation", "reinforce" or "new"
    bool requiresUserConfirmation = false;

    framework::Json toJson() const;
    bool operator==(const AutoDreamMemoryCandidate&) const = default;
};

// The outcome of a run; its JSON is the stored result of the account run row.
struct AutoDreamResult {
    QString runId;
    QDateTime generatedAt;  // start of synthesis
    QDateTime since;
    QDateTime inputWatermark;
    AutoDreamManifest manifest;
    QList<AutoDreamEpisode> episodes;
    QList<AutoDreamMemoryCandidate> memoryCandidates;
    QStringList yesterdayProgress;
    QStringList todayFocus;
    QStringList openLoops;
    QStringList questionsForUser;
    QStringList nextActions;
    QStringList cardCandidates;
    QStringList formCandidates;
    QStringList reportMaterials;
    QList<framework::Json> memoryMergeActions;
    QStringList forgottenItems;
    QString visibleReport;
    QString accountDreamMarkdown;
    // Murn directory name → markdown, in the order the Murns were synthesized.
    QList<std::pair<QString, QString>> murnDreamMarkdown;

    framework::Json toJson() const;
    bool operator==(const AutoDreamResult&) const = default;
};

// An activity as the dream input writes it.
framework::Json dreamActivityJson(const models::MurnActivity& activity);

}  // namespace quintarel
