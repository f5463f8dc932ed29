#include "quintarel/widgets/file/murn_code_theme.h"

#include "quintarel/widgets/file/models/murn_file_entry.h"

namespace quintarel {

std::optional<QString> murnCodeLanguage(const QString& ext) {
    if (ext == QLatin1String(kMurnExtraSourceExtension)) return QStringLiteral("matlab");
    if (ext == u"js" || ext == u"jsx") return QStringLiteral("javascript");
    if (ext == u"ts" || ext == u"tsx") return QStringLiteral("typescript");
    if (ext == u"py") return QStringLiteral("python");
    if (ext == u"yaml" || ext == u"yml") return QStringLiteral("yaml");
    if (ext == u"json") return QStringLiteral("json");
    if (ext == u"html" || ext == u"htm") return QStringLiteral("xml");
    if (ext == u"css" || ext == u"scss") return QStringLiteral("css");
    return std::nullopt;
}

framework::CodeEditorTheme murnCodeTheme() {
    const QColor keyword(0xFF569CD6);
    const QColor string(0xFFCE9178);
    const QColor name(0xFFDCDCAA);
    framework::CodeEditorTheme theme;
    theme.comment = QColor(0xFF6A9955);
    theme.keyword = keyword;
    theme.tag = keyword;
    theme.key = keyword;
    theme.literal = keyword;
    theme.string = string;
    theme.attrValue = string;
    theme.number = QColor(0xFFB5CEA8);
    theme.function = name;
    theme.attrName = name;
    return theme;
}

}  // namespace quintarel
