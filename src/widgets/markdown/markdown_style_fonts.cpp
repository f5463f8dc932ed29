#include "widgets/markdown/markdown_style_fonts.h"

#include <QHash>
#include <algorithm>
#include <array>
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

bool sameFont(const FontKey& k, const framework::TextStyle& s) {
    return k.size == s.size && k.weight == s.weight && k.letterSpacing == s.letterSpacing &&
           k.italic == s.italic && k.underline == s.underline && k.lineThrough == s.lineThrough &&
           k.families == s.families;
}

}  // namespace

const StyleFont& styleFont(const framework::TextStyle& style) {
    static QHash<FontKey, std::shared_ptr<const StyleFont>> fonts;
    // A paragraph's runs take turns among a few fonts: the latest ones answer without hashing the
    // families, the most recent first.
    struct Recent {
        FontKey key;
        const StyleFont* font = nullptr;
    };
    static std::array<Recent, 8> recent;
    for (size_t i = 0; i < recent.size() && recent[i].font; ++i) {
        if (!sameFont(recent[i].key, style)) continue;
        std::rotate(recent.begin(), recent.begin() + i, recent.begin() + i + 1);
        return *recent.front().font;
    }
    const FontKey key{style.families, style.size,      style.weight,     style.letterSpacing,
                      style.italic,   style.underline, style.lineThrough};
    auto found = fonts.constFind(key);
    if (found == fonts.constEnd()) {
        const QFont font = style.font();
        const QFontMetricsF metrics(font);
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        found =
            fonts.insert(key, std::make_shared<const StyleFont>(StyleFont{
                                  font, metrics, metrics.ascent(), metrics.descent(), format, {}}));
    }
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    recent.front() = {key, found->get()};
    return **found;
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
