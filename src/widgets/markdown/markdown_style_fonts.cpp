#include "widgets/markdown/markdown_style_fonts.h"

#include <QHash>
#include <memory>

namespace widgets {

const StyleFont& styleFont(const framework::TextStyle& style) {
    static QHash<QString, std::shared_ptr<StyleFont>> fonts;
    const QString key = style.families.join(u',') + u'|' + QString::number(style.size) + u'|' +
                        QString::number(style.weight) + u'|' +
                        QString::number(style.letterSpacing) + u'|' +
                        QChar(u'0' + (style.italic ? 1 : 0) + (style.underline ? 2 : 0) +
                              (style.lineThrough ? 4 : 0));
    auto found = fonts.constFind(key);
    if (found != fonts.constEnd()) return **found;
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    auto made =
        std::make_shared<StyleFont>(StyleFont{font, metrics, metrics.ascent(), metrics.descent()});
    fonts.insert(key, made);
    return *made;
}

qreal styleLineHeight(const framework::TextStyle& style) {
    const StyleFont& f = styleFont(style);
    const qreal size = f.font.pixelSize() > 0 ? f.font.pixelSize() : f.ascent + f.descent;
    if (style.height > 0) return size * style.height;
    return f.ascent + f.descent;
}

}  // namespace widgets
