#include "framework/extensions/text_style_extension.h"

#include <QFontDatabase>

namespace framework {

QString platformDefaultFontFamily() { return QStringLiteral("微软雅黑"); }

QStringList defaultFontFamilies() {
    QStringList families{platformDefaultFontFamily()};
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(platformDefaultFontFamily())) return families;
    for (const QString& fallback :
         {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
          QStringLiteral("WenQuanYi Micro Hei")}) {
        if (installed.contains(fallback)) {
            families << fallback;
            break;
        }
    }
    return families;
}

QFont withDefaultFont(const QFont& style) {
    // A default QFont reports the application's family without naming one itself.
    const bool namesFamily =
        (style.resolveMask() & (QFont::FamilyResolved | QFont::FamiliesResolved)) &&
        !style.family().isEmpty();
    if (namesFamily || platformDefaultFontFamily().isEmpty()) return style;
    QFont copy = style;
    copy.setFamilies(defaultFontFamilies());
    return copy;
}

}  // namespace framework
