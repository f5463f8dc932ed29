#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "velmora/core/office/office_content.h"

class QXmlStreamReader;

namespace velmora {

class OfficeArchive;

// The XML vocabularies of the Office packages; elements match by namespace and local name,
// so any prefix works.
namespace office_ns {
inline const QString kWord =
    QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
inline const QString kSheet =
    QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
inline const QString kPresentation =
    QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
inline const QString kDrawing =
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
inline const QString kRelationships =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString kPackageRelationships =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
}  // namespace office_ns

// True at a start element of that namespace and local name.
bool isStart(const QXmlStreamReader& xml, const QString& ns, QLatin1String name);
bool isEnd(const QXmlStreamReader& xml, const QString& ns, QLatin1String name);

// A part of the package decoded as strict UTF-8; nullopt when it is missing, or (after the error
// line "Failed to decode file content: <name>") when its bytes are not UTF-8.
std::optional<QString> readPart(OfficeArchive& archive, const QString& name);

// Relationship ids of a part's relationships file mapped to the parts they name inside the
// package; nullopt when the relationships part is missing. External targets are left out.
std::optional<QHash<QString, QString>> readRelationships(OfficeArchive& archive,
                                                         const QString& relationshipsPart,
                                                         const QString& sourceFolder);

// The core properties, or nullopt when "docProps/core.xml" is missing.
std::optional<OfficeProperties> readCoreProperties(OfficeArchive& archive);

// Throws framework::FormatError naming the part when the parser met malformed XML; the reader
// reports it as its "Failed to read … file".
void checkXml(const QXmlStreamReader& xml, const QString& part);

}  // namespace velmora
