#pragma once

#include <QString>

namespace velmora {

enum class OfficeFileType { docx, xlsx, pptx, unknown };

// "docx", "xlsx", "pptx" or "unknown".
QString officeFileTypeName(OfficeFileType type);
// "OfficeFileType.docx".
QString officeFileTypeText(OfficeFileType type);
// The text lower-cased and stripped of every "." names the type; anything else is unknown.
OfficeFileType officeFileTypeFromExtension(const QString& extension);
// unknown without a "."; else the type of the part from the last "." on.
OfficeFileType officeFileTypeFromPath(const QString& path);

}  // namespace velmora
