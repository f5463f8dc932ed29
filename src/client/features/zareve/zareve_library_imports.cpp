#include "client/features/zareve/zareve_library_imports.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "client/features/zareve/zareve_host_records.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/atomic_file.h"

namespace client::zareve_imports {

using agent_benches::ZareveImportedDocumentSummary;
using agent_benches::ZareveImportFileType;
using framework::Json;

namespace {

[[noreturn]] void fail(const char* code) { throw framework::StateError(QString::fromLatin1(code)); }

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw framework::IoError(QStringLiteral("cannot read ") + path);
    return file.readAll();
}

// Streamed, so a large source is never held twice.
QString fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw framework::IoError(QStringLiteral("cannot read ") + path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) throw framework::IoError(QStringLiteral("cannot read ") + path);
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

QString digestOf(const QByteArray& bytes) {
    return QStringLiteral("sha256:") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

Json withDigests(const ZareveImportedDocumentSummary& summary, const QString& source,
                 const QString& content) {
    Json document = Json::object();
    document["schemaVersion"] = kSchema;
    const Json fields = summary.toJson();
    for (const auto& [key, value] : fields.items()) document[key] = value;
    document["sourceSha256"] = source;
    document["contentSha256"] = content;
    return document;
}

std::optional<Json> readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<Json> value = framework::json::tryParse(file.readAll());
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

// The summary of an "import.json", or none when it does not read.
std::optional<ZareveImportedDocumentSummary> summaryAt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return zareve_host_records::importSummary(file.readAll());
}

// The import's own content file, or none: the recorded path must name
// imports/<id>/content/<name>.md below the root, also once links are resolved.
std::optional<QString> ownContentFile(const QString& root, const QString& importId,
                                      const QString& contentPath) {
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    if (rootPath.isEmpty()) return std::nullopt;
    const QString folder =
        rootPath + QStringLiteral("/imports/") + importId + QStringLiteral("/content");
    // No link on the way: the folder resolves to itself.
    if (QFileInfo(folder).canonicalFilePath() != folder) return std::nullopt;
    const QFileInfo file(QDir(root).filePath(contentPath));
    if (file.isSymLink() || !file.isFile() || file.suffix() != QLatin1String("md"))
        return std::nullopt;
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || QFileInfo(canonical).path() != folder) return std::nullopt;
    return canonical;
}

}  // namespace

bool isImportId(const QString& id) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("user-import-[0-9a-f-]{36}")));
    return pattern.match(id).hasMatch();
}

ZareveImportedDocumentSummary importOne(const QString& root, const QString& path) {
    const QFileInfo picked(path);
    const QString extension = picked.suffix().toLower();
    ZareveImportFileType type;
    if (extension == QLatin1String("txt")) {
        type = ZareveImportFileType::txt;
    } else if (extension == QLatin1String("md")) {
        type = ZareveImportFileType::md;
    } else if (extension == QLatin1String("pdf")) {
        type = ZareveImportFileType::pdf;
    } else {
        fail("zareve_import.unsupported_extension");
    }
    if (picked.isSymLink() || !picked.isFile()) fail("zareve_import.source_unavailable");
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty()) fail("zareve_import.empty_file");

    const QString importId =
        QStringLiteral("user-import-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString folder = QStringLiteral("imports/") + importId;
    const QDir base(QDir(root).filePath(folder));
    for (const char* sub : {"source", "content"}) {
        if (!QDir().mkpath(base.filePath(QLatin1String(sub))))
            throw framework::IoError(QStringLiteral("cannot create ") +
                                     base.filePath(QLatin1String(sub)));
    }
    const QString fileName = picked.fileName();
    framework::writeFileAtomically(base.filePath(QStringLiteral("source/") + fileName), bytes);

    const QString text = zareve_host_records::documentText(bytes, type);
    const QString markdownName = picked.completeBaseName() + QStringLiteral(".md");
    const QString contentFile = base.filePath(QStringLiteral("content/") + markdownName);
    framework::writeFileAtomically(contentFile, (text + u'\n').toUtf8());

    ZareveImportedDocumentSummary summary;
    summary.importId = importId;
    summary.fileName = fileName;
    summary.fileType = type;
    summary.status = agent_benches::ZareveImportStatus::pending;
    summary.importedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    summary.sourcePath = folder + QStringLiteral("/source/") + fileName;
    summary.contentPath = folder + QStringLiteral("/content/") + markdownName;
    summary.characterCount = text.size();

    const Json document = withDigests(summary, digestOf(bytes), fileDigest(contentFile));
    framework::writeFileAtomically(base.filePath(QStringLiteral("import.json")),
                                   framework::json::dumpUtf8(document));
    Json report = {{"format", agent_benches::zareveWireName(type).toStdString()},
                   {"extractedCharacters", summary.characterCount}};
    if (type == ZareveImportFileType::pdf) report["ocr"] = false;
    framework::writeFileAtomically(base.filePath(QStringLiteral("extraction-report.json")),
                                   framework::json::dumpUtf8(report));
    return summary;
}

QList<ZareveImportedDocumentSummary> list(const QString& root) {
    QList<ZareveImportedDocumentSummary> summaries;
    const QString imports = QDir(root).filePath(QStringLiteral("imports"));
    if (!QFileInfo(imports).isDir()) return summaries;
    QDirIterator entries(imports,
                         QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    while (entries.hasNext()) {
        const QString folder = entries.next();
        if (std::optional<ZareveImportedDocumentSummary> summary =
                summaryAt(QDir(folder).filePath(QStringLiteral("import.json"))))
            summaries.append(std::move(*summary));
    }
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const auto& a, const auto& b) { return a.importedAt > b.importedAt; });
    return summaries;
}

std::optional<agent_benches::ZareveImportDetail> read(const QString& root,
                                                      const QString& importId) {
    if (!isImportId(importId)) fail("zareve_import.invalid_id");
    const QString record =
        QDir(root).filePath(QStringLiteral("imports/") + importId + QStringLiteral("/import.json"));
    if (!QFileInfo::exists(record)) return std::nullopt;
    const std::optional<Json> document = readObject(record);
    if (!document)
        throw agent_benches::ZareveFormatError(QStringLiteral("zareve_import.summary_invalid"));
    ZareveImportedDocumentSummary summary = ZareveImportedDocumentSummary::fromJson(*document);
    const std::optional<QString> content = ownContentFile(root, importId, summary.contentPath);
    if (!content) return std::nullopt;
    const auto text = [&](const char* key) {
        const auto it = document->find(key);
        if (it == document->end() || !it->is_string())
            throw framework::JsonTypeError(key, "expected a text");
        return framework::json::utf8Text(it->get<std::string>());
    };
    agent_benches::ZareveImportDetail detail;
    detail.summary = std::move(summary);
    detail.content = QString::fromUtf8(readAll(*content));
    detail.sourceSha256 = text("sourceSha256");
    detail.contentSha256 = text("contentSha256");
    return detail;
}

ZareveImportedDocumentSummary setStatus(const QString& root, const QString& importId,
                                        agent_benches::ZareveImportStatus status) {
    std::optional<agent_benches::ZareveImportDetail> current = read(root, importId);
    if (!current) fail("zareve_import.not_found");
    ZareveImportedDocumentSummary summary = current->summary;
    summary.status = status;
    summary.errorCode.reset();
    const QString record =
        QDir(root).filePath(QStringLiteral("imports/") + importId + QStringLiteral("/import.json"));
    std::optional<Json> document = readObject(record);
    if (!document) fail("zareve_import.not_found");
    (*document)["schemaVersion"] = kSchema;
    const Json fields = summary.toJson();
    for (const auto& [key, value] : fields.items()) (*document)[key] = value;
    framework::writeFileAtomically(record, framework::json::dumpUtf8(*document));
    return summary;
}

}  // namespace client::zareve_imports
