#include "velmora/core/tool/truncation/output_truncator.h"

#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtConcurrent>

#include "framework/platform/atomic_file.h"
#include "framework/platform/fire_and_forget.h"
#include "velmora/core/vfs/vfs_context.h"

Q_LOGGING_CATEGORY(lcTruncator, "velmora.tool.truncation")

namespace velmora {

namespace {

const QString kTempScheme = QStringLiteral("temp://");

struct Cut {
    qsizetype lineCount = 1;   // L
    qsizetype keptLines = 0;   // K
    qsizetype keptLength = 0;  // code units of the kept lines joined with "\n"
};

// One pass over the text: the line count and the whole lines that fit both bounds.
Cut measure(const QString& text) {
    Cut cut;
    qsizetype start = 0;
    qsizetype total = 0;
    bool taking = true;
    while (true) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype lineEnd = end < 0 ? text.size() : end;
        if (taking) {
            total += lineEnd - start + 1;
            if (cut.keptLines < OutputTruncator::maxLines && total <= OutputTruncator::maxChars) {
                ++cut.keptLines;
                cut.keptLength = lineEnd;
            } else {
                taking = false;  // the first line that breaks a bound ends the prefix
            }
        }
        if (end < 0) break;
        ++cut.lineCount;
        start = end + 1;
    }
    return cut;
}

QString notice(qsizetype chars, const Cut& cut, const QString& shownPath) {
    QString out;
    if (chars > OutputTruncator::maxChars) {
        out += QStringLiteral("(Output truncated at %1 bytes (%2MB) of content.\n")
                   .arg(OutputTruncator::maxChars)
                   .arg(double(chars) / 1048576.0, 0, 'f', 2);
    }
    if (cut.keptLines < cut.lineCount) {
        out += QStringLiteral(
                   "(Showing %1 of %2 lines. Use offset parameter to read beyond line %1.)\n")
                   .arg(cut.keptLines)
                   .arg(cut.lineCount);
    }
    if (!shownPath.isEmpty()) out += QStringLiteral("(Full output saved to: %1)\n").arg(shownPath);
    return out.trimmed();
}

// Claims a free name in `folder` (created user-only when missing) and writes the text there;
// answers the file name, or throws.
QString saveInto(const QString& folder, const QString& text) {
    if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create " + folder.toStdString());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString stem =
        QStringLiteral("tool_output_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int n = 1;; ++n) {
        const QString name =
            stem + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".txt");
        QFile claim(QDir(folder).filePath(name));
        // NewOnly makes the claim atomic, so two savers in one millisecond never share a file.
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (claim.exists()) continue;
            throw std::runtime_error(claim.errorString().toStdString());
        }
        claim.close();
        framework::writeFileAtomically(claim.fileName(), text.toUtf8());
        return name;
    }
}

}  // namespace

Json TruncationResult::toJson() const {
    Json out{{"content", content}, {"truncated", truncated}};
    if (outputPath) out["outputPath"] = *outputPath;
    return out;
}

OutputTruncator::OutputTruncator(QString privateFolder) : _privateFolder(std::move(privateFolder)) {
    framework::fireAndForget(
        [](OutputTruncator self) -> QCoro::Task<> {
            QCoro::Task<int> removing = self.removeOldOutputs();
            const int removed = co_await std::move(removing);
            if (removed > 0) qCInfo(lcTruncator) << "Removed" << removed << "old tool outputs";
        }(*this),
        QStringLiteral("Removing old tool outputs"));
}

QString OutputTruncator::defaultPrivateFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/tool_outputs");
}

QCoro::Task<TruncationResult> OutputTruncator::truncate(QString text,
                                                        std::shared_ptr<VFSContext> vfs) const {
    const Cut cut = measure(text);
    const qsizetype chars = text.size();
    if (cut.lineCount <= maxLines && chars <= maxChars) {
        co_return TruncationResult{std::move(text), false, std::nullopt};
    }

    QString folder = _privateFolder;
    bool virtualFolder = false;
    if (vfs && vfs->isInitialized()) {
        try {
            QCoro::Task<QString> resolving = vfs->resolve(kTempScheme);
            folder = co_await std::move(resolving);
            virtualFolder = true;
        } catch (const std::exception& e) {
            qCWarning(lcTruncator) << "Failed to resolve temp://:" << e.what();
        }
    }
    QString shownPath;
    try {
        // A named future: g++ 12 destroys temporaries inside a co_await expression twice.
        QFuture<QString> saving = QtConcurrent::run(saveInto, folder, text);
        const QString name = co_await saving;
        shownPath = virtualFolder ? kTempScheme + name : QDir(folder).filePath(name);
        qCInfo(lcTruncator).noquote() << "Saved truncated output to: " + shownPath;
    } catch (const std::exception& e) {
        qCCritical(lcTruncator) << "Failed to save temp file" << e.what();
    }
    QString content =
        text.left(cut.keptLength) + QStringLiteral("\n\n") + notice(chars, cut, shownPath);
    co_return TruncationResult{std::move(content), true, shownPath};
}

QCoro::Task<int> OutputTruncator::removeOldOutputs(QDateTime now) const {
    const QString folder = _privateFolder;
    const QDateTime limit = now.addDays(-keepDays);
    QFuture<int> removing = QtConcurrent::run([folder, limit] {
        int removed = 0;
        QDirIterator files(folder, {QStringLiteral("tool_output_*.txt")}, QDir::Files);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            if (file.lastModified() < limit && QFile::remove(file.filePath())) ++removed;
        }
        return removed;
    });
    co_return co_await removing;
}

}  // namespace velmora
