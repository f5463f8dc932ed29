#include "agent_benches/zareve/practice/zareve_source_bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include "agent_benches/zareve/practice/zareve_csv.h"
#include "agent_benches/zareve/practice/zareve_job.h"
#include "framework/core/errors.h"

namespace velmora {

ZareveSourceFormatException::ZareveSourceFormatException(const QString& file,
                                                         const QString& message)
    : std::runtime_error(
          QStringLiteral("ZareveSourceFormatException(%1): %2").arg(file, message).toStdString()),
      _file(file),
      _message(message) {}

ZareveColumns::ZareveColumns(QStringList names) : _names(std::move(names)) {
    _positions.reserve(_names.size());
    for (qsizetype i = 0; i < _names.size(); ++i) _positions.insert(_names[i], i);
}

namespace {

const ZareveCsvContract& zareveContractOf(const QString& fileName) {
    for (const ZareveCsvContract& c : zareveCsvContracts()) {
        if (c.fileName == fileName) return c;
    }
    throw std::invalid_argument("no practice source contract for " + fileName.toStdString());
}

QList<ZareveSourceRow>& zareveRowsOf(ZareveSourceBundle& bundle, int index) {
    QList<ZareveSourceRow>* lists[] = {
        &bundle.release,           &bundle.resources,        &bundle.relations, &bundle.rules,
        &bundle.evidenceDocuments, &bundle.evidenceSections, &bundle.bindings};
    return *lists[index];
}

bool zareveFileWithin(const QString& path, const QString& root) {
    return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

struct ZareveLoadWork {
    QString directory;

    ZareveSourceBundle operator()() const {
        const QFileInfo dirInfo(directory);
        if (!dirInfo.isDir()) {
            throw ZareveSourceFormatException(directory,
                                              QStringLiteral("Source directory not found"));
        }
        const QString root = QDir::cleanPath(dirInfo.canonicalFilePath());
        ZareveSourceBundle bundle;
        const QList<ZareveCsvContract>& contracts = zareveCsvContracts();
        for (int i = 0; i < contracts.size(); ++i) {
            const QString& name = contracts[i].fileName;
            const QString path = QDir(root).filePath(name);
            const QFileInfo info(path);
            if (!info.exists()) {
                throw ZareveSourceFormatException(name, QStringLiteral("Required file not found"));
            }
            if (!zareveFileWithin(QDir::cleanPath(info.canonicalFilePath()), root)) {
                throw ZareveSourceFormatException(name,
                                                  QStringLiteral("File escapes source directory"));
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                throw framework::IoError(
                    QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
            }
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                throw framework::IoError(
                    QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
            }
            zareveRowsOf(bundle, i) = ZareveSourceBundle::readFile(name, bytes);
        }
        if (bundle.release.size() != 1) {
            throw ZareveSourceFormatException(QStringLiteral("release.csv"),
                                              QStringLiteral("Expected exactly one release row"));
        }
        return bundle;
    }
};

}  // namespace

QList<ZareveSourceRow> ZareveSourceBundle::readFile(const QString& fileName,
                                                    const QByteArray& bytes) {
    // Stateless: a sequence cut off at the end is an error too. The default flags drop one
    // leading byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw ZareveSourceFormatException(
            fileName, QStringLiteral("Invalid UTF-8: malformed or incomplete byte sequence"));
    }
    if (text.trimmed().isEmpty()) {
        throw ZareveSourceFormatException(fileName, QStringLiteral("File is empty"));
    }
    QList<QStringList> records = readZareveCsvRecords(text);
    if (records.isEmpty()) {
        throw ZareveSourceFormatException(fileName, QStringLiteral("Header is missing"));
    }
    const QStringList header = records.front();
    if (QSet<QString>(header.begin(), header.end()).size() != header.size()) {
        throw ZareveSourceFormatException(fileName, QStringLiteral("Duplicate header"));
    }
    const ZareveCsvContract& contract = zareveContractOf(fileName);
    QStringList missing;
    for (const QString& column : contract.requiredColumns) {
        if (!header.contains(column)) missing.append(column);
    }
    if (!missing.isEmpty()) {
        throw ZareveSourceFormatException(
            fileName, QStringLiteral("Missing columns: ") + missing.join(QStringLiteral(", ")));
    }
    const QStringList known = contract.headers();
    QStringList unknown;
    for (const QString& column : header) {
        if (!known.contains(column)) unknown.append(column);
    }
    if (!unknown.isEmpty()) {
        throw ZareveSourceFormatException(
            fileName, QStringLiteral("Unknown columns: ") + unknown.join(QStringLiteral(", ")));
    }
    const auto columns = std::make_shared<const ZareveColumns>(header);
    QList<ZareveSourceRow> rows;
    rows.reserve(records.size() - 1);
    for (qsizetype r = 1; r < records.size(); ++r) {
        QStringList values = std::move(records[r]);
        values.resize(header.size());
        rows.append(ZareveSourceRow{fileName, int(r + 1), columns, std::move(values)});
    }
    return rows;
}

QCoro::Task<ZareveSourceBundle> ZareveSourceBundle::load(QString directory) {
    QCoro::Task<ZareveSourceBundle> loading = runZareveJob(ZareveLoadWork{std::move(directory)});
    co_return co_await std::move(loading);
}

}  // namespace velmora
