#include "velmora/core/office/office_xml.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "framework/core/json/format_error.h"
#include "velmora/core/office/office_archive.h"

Q_LOGGING_CATEGORY(lcOfficeXml, "velmora.office")

namespace velmora {

namespace {

const QString kCoreProperties =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
const QString kDublinCore = QStringLiteral("http://purl.org/dc/elements/1.1/");
const QString kDublinCoreTerms = QStringLiteral("http://purl.org/dc/terms/");

// A relationship target as a part name: relative to the source's folder, or from the package
// root when it begins with "/".
QString partName(const QString& sourceFolder, const QString& target) {
    const QString joined = target.startsWith(u'/') ? target.mid(1) : sourceFolder + target;
    QString clean = QDir::cleanPath(joined);
    while (clean.startsWith(QLatin1String("../"))) clean = clean.mid(3);
    return clean;
}

std::optional<QDateTime> parseDate(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    const QDateTime time = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!time.isValid()) return std::nullopt;
    return time;
}

}  // namespace

bool isStart(const QXmlStreamReader& xml, const QString& ns, QLatin1String name) {
    return xml.isStartElement() && xml.name() == name && xml.namespaceUri() == ns;
}

bool isEnd(const QXmlStreamReader& xml, const QString& ns, QLatin1String name) {
    return xml.isEndElement() && xml.name() == name && xml.namespaceUri() == ns;
}

void checkXml(const QXmlStreamReader& xml, const QString& part) {
    if (xml.hasError()) {
        throw framework::FormatError(
            QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()));
    }
}

std::optional<QString> readPart(OfficeArchive& archive, const QString& name) {
    const std::optional<QByteArray> bytes = archive.read(name);
    if (!bytes) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        qCCritical(lcOfficeXml).noquote() << "Failed to decode file content: " + name;
        return std::nullopt;
    }
    return text;
}

std::optional<QHash<QString, QString>> readRelationships(OfficeArchive& archive,
                                                         const QString& relationshipsPart,
                                                         const QString& sourceFolder) {
    const std::optional<QString> text = readPart(archive, relationshipsPart);
    if (!text) return std::nullopt;
    QHash<QString, QString> targets;
    QXmlStreamReader xml(*text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!isStart(xml, office_ns::kPackageRelationships, QLatin1String("Relationship"))) {
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
        const QString id = attributes.value(QLatin1String("Id")).toString();
        const QString target = attributes.value(QLatin1String("Target")).toString();
        if (!id.isEmpty() && !target.isEmpty()) targets.insert(id, partName(sourceFolder, target));
    }
    checkXml(xml, relationshipsPart);
    return targets;
}

std::optional<OfficeProperties> readCoreProperties(OfficeArchive& archive) {
    const QString partPath = QStringLiteral("docProps/core.xml");
    const std::optional<QString> text = readPart(archive, partPath);
    if (!text) return std::nullopt;
    OfficeProperties p;
    std::optional<QString> created;
    std::optional<QString> modified;
    QXmlStreamReader xml(*text);
    const auto take = [&xml](std::optional<QString>& into) {
        const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (!into) into = value;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if (ns == kDublinCore && name == QLatin1String("title")) {
            take(p.title);
        } else if (ns == kDublinCore && name == QLatin1String("creator")) {
            take(p.creator);
        } else if (ns == kDublinCore && name == QLatin1String("subject")) {
            take(p.subject);
        } else if (ns == kCoreProperties && name == QLatin1String("keywords")) {
            take(p.keywords);
        } else if (ns == kCoreProperties && name == QLatin1String("lastModifiedBy")) {
            take(p.lastModifiedBy);
        } else if (ns == kCoreProperties && name == QLatin1String("application")) {
            take(p.application);
        } else if (ns == kDublinCoreTerms && name == QLatin1String("created")) {
            take(created);
        } else if (ns == kDublinCoreTerms && name == QLatin1String("modified")) {
            take(modified);
        }
    }
    checkXml(xml, partPath);
    p.author = p.creator;
    p.created = parseDate(created);
    p.modified = parseDate(modified);
    return p;
}

}  // namespace velmora
