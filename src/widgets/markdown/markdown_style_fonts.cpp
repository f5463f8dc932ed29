#include "widgets/markdown/markdown_style_fonts.h"

#include <QHash>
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

// Whether `k` is the font key of `s` with the very same list of families: the styles of a theme
// share their lists, so this answers most look-ups without comparing the families' characters.
bool sameKeyAndList(const FontKey& k, const framework::TextStyle& s) {
    return k.families.constData() == s.families.constData() &&
           k.families.size() == s.families.size() && k.size == s.size && k.weight == s.weight &&
           k.letterSpacing == s.letterSpacing && k.italic == s.italic &&
           k.underline == s.underline && k.lineThrough == s.lineThrough;
}

}  // namespace

const StyleFont& styleFont(const framework::TextStyle& style) {
    // Per thread: a font resolves its engines in the thread that uses it.
    thread_local QHash<FontKey, std::shared_ptr<const StyleFont>> fonts;
    // Recent look-ups by the address of the families' list, which each entry keeps alive so that
    // no other list takes that address.
    struct Recent {
        FontKey key;
        const StyleFont* font = nullptr;
    };
    thread_local std::array<Recent, 64> recent;
    Recent& slot =
        recent[qHashMulti(0, style.families.constData(), style.size, style.weight, style.italic) %
               recent.size()];
    if (slot.font && sameKeyAndList(slot.key, style)) return *slot.font;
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
    slot = {key, found->get()};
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
