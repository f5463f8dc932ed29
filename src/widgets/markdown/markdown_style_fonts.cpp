#include "widgets/markdown/markdown_style_fonts.h"

#include <QHash>
#include <memory>

namespace widgets {

namespace {

// What of a style makes its font.
struct FontKey {
    QStringList families;
    double size = 0;
    int weight = 0;
    double letterSpacing = 0;
    bool italic = false;
    bool underline = false;
    bool lineThrough = false;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.families, k.size, k.weight, k.letterSpacing, k.italic, k.underline,
                      k.lineThrough);
}

}  // namespace

const StyleFont& styleFont(const framework::TextStyle& style) {
    static QHash<FontKey, std::shared_ptr<const StyleFont>> fonts;
    const FontKey key{style.families, style.size,      style.weight,     style.letterSpacing,
                      style.italic,   style.underline, style.lineThrough};
    // Runs of one style come in a row: the last font answers without hashing the families.
    static FontKey lastKey;
    static const StyleFont* last = nullptr;
    if (last && key == lastKey) return *last;
    auto found = fonts.constFind(key);
    if (found != fonts.constEnd()) {
        lastKey = key;
        last = found->get();
        return *last;
    }
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    auto made = std::make_shared<const StyleFont>(
        StyleFont{font, metrics, metrics.ascent(), metrics.descent(), format, {}});
    fonts.insert(key, made);
    lastKey = key;
    last = made.get();
    return *made;
}

qreal StyleFont::advance(const QString& text) const {
    const auto found = advances.constFind(text);
    if (found != advances.constEnd()) return *found;
    if (advances.size() > 4096) advances.clear();
    const qreal width = metrics.horizontalAdvance(text);
    advances.insert(text, width);
    return width;
}

qreal styleLineHeight(const framework::TextStyle& style) {
    const StyleFont& f = styleFont(style);
    const qreal size = f.font.pixelSize() > 0 ? f.font.pixelSize() : f.ascent + f.descent;
    if (style.height > 0) return size * style.height;
    return f.ascent + f.descent;
}

}  // namespace widgets
