#include "velmora/core/tool/tools/html_to_markdown.h"

#include <QRegularExpression>
#include <QStringView>
#include <functional>
#include <optional>

namespace velmora {

namespace {

// What an element becomes, from its opening tag and its inner text; nullopt leaves it alone.
using ElementRender = std::function<std::optional<QString>(QStringView tag, QStringView inner)>;

bool endsTagName(QChar c) { return c.isSpace() || c == u'>' || c == u'/'; }

// The first position of `needle` at or after `from`, remembered in `cache` so that later
// searches from positions before the remembered hit do not scan again.
qsizetype cachedIndexOf(const QString& text, const QString& needle, qsizetype from,
                        qsizetype& cache) {
    if (cache >= from) return cache;
    if (cache == -2) return -1;  // known absent from an earlier position on
    cache = text.indexOf(needle, from);
    if (cache < 0) cache = -2;
    return cache < 0 ? -1 : cache;
}

// Every element "<name …>inner</name>" (the name whole, the opening tag up to its first ">",
// the inner text up to the first closing tag), or with `closed` false every opening tag alone,
// replaced by what `render` makes of it.
QString replaceElements(const QString& text, const QString& name, bool closed,
                        const ElementRender& render) {
    const QString open = u'<' + name;
    const QString close = QStringLiteral("</") + name + u'>';
    const QString tagEnd = QStringLiteral(">");
    qsizetype tagEndCache = -1;
    qsizetype closeCache = -1;
    QString out;
    qsizetype copied = 0;
    qsizetype search = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, search);
        if (start < 0) break;
        const qsizetype afterName = start + open.size();
        if (afterName >= text.size()) break;
        if (!endsTagName(text.at(afterName))) {
            search = start + 1;
            continue;
        }
        const qsizetype tagLast = cachedIndexOf(text, tagEnd, afterName, tagEndCache);
        if (tagLast < 0) break;
        const QStringView tag = QStringView(text).mid(start, tagLast - start + 1);
        qsizetype end = tagLast + 1;
        QStringView inner;
        if (closed) {
            const qsizetype closeAt = cachedIndexOf(text, close, tagLast + 1, closeCache);
            if (closeAt < 0) break;
            inner = QStringView(text).mid(tagLast + 1, closeAt - tagLast - 1);
            end = closeAt + close.size();
        }
        const std::optional<QString> replacement = render(tag, inner);
        if (!replacement) {
            search = start + 1;
            continue;
        }
        out += QStringView(text).mid(copied, start - copied);
        out += *replacement;
        copied = search = end;
    }
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}

QString replaceElements(const QString& text, const QString& name,
                        const std::function<QString(QStringView inner)>& render) {
    return replaceElements(text, name, true,
                           [&render](QStringView, QStringView inner) -> std::optional<QString> {
                               return render(inner);
                           });
}

// Every "<" … ">" with at least one character between.
QString removeTags(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == u'<') {
            const qsizetype last = text.indexOf(u'>', i + 1);
            if (last < 0) {
                out += QStringView(text).mid(i);
                break;
            }
            if (last > i + 1) {
                i = last + 1;
                continue;
            }
        }
        out += text.at(i);
        ++i;
    }
    return out;
}

std::optional<QString> captureFrom(
    const QRegularExpression& pattern, QStringView tag,
    const std::function<QString(const QRegularExpressionMatch&)>& render) {
    const QRegularExpressionMatch match = pattern.match(tag.toString());
    if (!match.hasMatch()) return std::nullopt;
    return render(match);
}

}  // namespace

QString htmlToMarkdown(const QString& html) {
    QString text = html;
    const auto drop = [](QStringView) -> QString { return {}; };
    text = replaceElements(text, QStringLiteral("script"), drop);
    text = replaceElements(text, QStringLiteral("style"), drop);
    for (int level = 1; level <= 4; ++level) {
        const QString hashes(level, u'#');
        text = replaceElements(text, QStringLiteral("h%1").arg(level),
                               [&hashes](QStringView inner) -> QString {
                                   return hashes + u' ' + inner.toString() + QStringLiteral("\n\n");
                               });
    }
    const auto strong = [](QStringView inner) -> QString {
        return QStringLiteral("**") + inner.toString() + QStringLiteral("**");
    };
    text = replaceElements(text, QStringLiteral("strong"), strong);
    text = replaceElements(text, QStringLiteral("b"), strong);
    const auto emphasis = [](QStringView inner) -> QString {
        return u'*' + inner.toString() + u'*';
    };
    text = replaceElements(text, QStringLiteral("em"), emphasis);
    text = replaceElements(text, QStringLiteral("i"), emphasis);
    text = replaceElements(text, QStringLiteral("code"), [](QStringView inner) -> QString {
        return u'`' + inner.toString() + u'`';
    });

    static const QRegularExpression href(QStringLiteral("^<a[^>]*href=\"([^\"]*)\"[^>]*>$"));
    text = replaceElements(text, QStringLiteral("a"), true, [](QStringView tag, QStringView inner) {
        return captureFrom(href, tag, [inner](const auto& match) -> QString {
            return u'[' + inner.toString() + QStringLiteral("](") + match.captured(1) + u')';
        });
    });
    static const QRegularExpression image(
        QStringLiteral("^<img[^>]*src=\"([^\"]*)\"[^>]*alt=\"([^\"]*)\"[^>]*/?>$"));
    text = replaceElements(text, QStringLiteral("img"), false, [](QStringView tag, QStringView) {
        return captureFrom(image, tag, [](const auto& match) -> QString {
            return QStringLiteral("![") + match.captured(2) + QStringLiteral("](") +
                   match.captured(1) + u')';
        });
    });
    text = replaceElements(text, QStringLiteral("p"), [](QStringView inner) -> QString {
        return inner.toString() + QStringLiteral("\n\n");
    });
    text = replaceElements(
        text, QStringLiteral("br"), false,
        [](QStringView, QStringView) -> std::optional<QString> { return QStringLiteral("\n"); });
    text = replaceElements(text, QStringLiteral("li"), [](QStringView inner) -> QString {
        return QStringLiteral("- ") + inner.toString();
    });
    const auto list = [](QStringView inner) -> QString {
        return inner.toString() + QStringLiteral(" \n");
    };
    text = replaceElements(text, QStringLiteral("ul"), list);
    text = replaceElements(text, QStringLiteral("ol"), list);
    text = removeTags(text);

    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    static const QRegularExpression blankRuns(QStringLiteral("\n{3,}"));
    text.replace(blankRuns, QStringLiteral("\n\n"));
    return text.trimmed();
}

}  // namespace velmora
