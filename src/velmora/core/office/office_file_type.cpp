#include "velmora/core/office/office_file_type.h"

namespace velmora {

QString officeFileTypeName(OfficeFileType type) {
    switch (type) {
        case OfficeFileType::docx:
            return QStringLiteral("docx");
        case OfficeFileType::xlsx:
            return QStringLiteral("xlsx");
        case OfficeFileType::pptx:
            return QStringLiteral("pptx");
        case OfficeFileType::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

QString officeFileTypeText(OfficeFileType type) {
    return QStringLiteral("OfficeFileType.") + officeFileTypeName(type);
}

OfficeFileType officeFileTypeFromExtension(const QString& extension) {
    const QString bare = extension.toLower().remove(u'.');
    for (OfficeFileType type : {OfficeFileType::docx, OfficeFileType::xlsx, OfficeFileType::pptx}) {
        if (bare == officeFileTypeName(type)) return type;
    }
    return OfficeFileType::unknown;
}

OfficeFileType officeFileTypeFromPath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0) return OfficeFileType::unknown;
    return officeFileTypeFromExtension(path.mid(dot));
}

}  // namespace velmora
