#include "chat/widgets/message/formatted_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/platform/owner_bound.h"
#include "framework/platform/url_launcher.h"
#include "framework/widgets/dialogs.h"

namespace chat {

namespace {

const QString kEmailPattern =
    QStringLiteral(R"(([a-zA-Z0-9+._-]+@[a-zA-Z0-9._-]+\.[a-zA-Z0-9_-]+))");
const QString kLinkPattern = QStringLiteral(
    R"(((http|ftp|https):\/\/)?([\w_-]+(?:(?:\.[\w_-]+)+))([\w.,@?^=%&:/~+#-]*[\w@?^=%&/~+#-])?)");

QRegularExpression rule(const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption |
                                           QRegularExpression::MultilineOption);
}

struct Rule {
    FormattedSpan::Kind kind;
    QRegularExpression whole;  // the rule's own pattern, anchored
    std::optional<PatternStyle> style;
};

const QList<Rule>& rules() {
    static const QList<Rule> all = [] {
        QList<Rule> out;
        out.append({FormattedSpan::Kind::email,
                    rule(QRegularExpression::anchoredPattern(kEmailPattern)), std::nullopt});
        out.append({FormattedSpan::Kind::link,
                    rule(QRegularExpression::anchoredPattern(kLinkPattern)), std::nullopt});
        const std::pair<FormattedSpan::Kind, PatternStyle> styled[] = {
            {FormattedSpan::Kind::bold, PatternStyle::bold()},
            {FormattedSpan::Kind::italic, PatternStyle::italic()},
            {FormattedSpan::Kind::lineThrough, PatternStyle::lineThrough()},
            {FormattedSpan::Kind::code, PatternStyle::code()}};
        for (const auto& [kind, style] : styled)
            out.append({kind, rule(QRegularExpression::anchoredPattern(style.pattern())), style});
        return out;
    }();
    return all;
}

const QRegularExpression& alternation() {
    static const QRegularExpression all = [] {
        QStringList parts{kEmailPattern, kLinkPattern};
        for (const PatternStyle& style : {PatternStyle::bold(), PatternStyle::italic(),
                                          PatternStyle::lineThrough(), PatternStyle::code()})
            parts.append(style.pattern());
        return rule(QStringLiteral("(?:") + parts.join(QStringLiteral(")|(?:")) +
                    QStringLiteral(")"));
    }();
    return all;
}

QString linkTarget(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral(R"(^((http|ftp|https):\/\/))"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(text).hasMatch() ? text : QStringLiteral("https://") + text;
}

QString css(const framework::TextStyle& style) {
    QString s = QStringLiteral("font-weight:%1;").arg(style.weight);
    if (style.size > 0) s += QStringLiteral("font-size:%1px;").arg(qRound(style.size));
    if (style.color.isValid())
        s += QStringLiteral("color:rgba(%1,%2,%3,%4);")
                 .arg(style.color.red())
                 .arg(style.color.green())
                 .arg(style.color.blue())
                 .arg(style.color.alpha());
    if (!style.families.isEmpty())
        s += QStringLiteral("font-family:'%1';").arg(style.families.join(QStringLiteral("','")));
    if (style.italic) s += QStringLiteral("font-style:italic;");
    if (style.underline && style.lineThrough)
        s += QStringLiteral("text-decoration:underline line-through;");
    else if (style.underline)
        s += QStringLiteral("text-decoration:underline;");
    else if (style.lineThrough)
        s += QStringLiteral("text-decoration:line-through;");
    else
        s += QStringLiteral("text-decoration:none;");
    return s;
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Whether a line of the shown text is already wider than `limit` px in the body font: then the
// label takes its maximum width without laying the rich text out. A line's first 400 characters
// are enough to tell (a bubble is a few hundred pixels wide) and keep a long text cheap.
bool aLineIsWiderThan(const QList<FormattedSpan>& spans, const QFontMetrics& metrics, int limit) {
    QString shown;
    for (const FormattedSpan& span : spans) shown += span.text;
    for (const QStringView line : QStringView(shown).split(u'\n'))
        if (metrics.horizontalAdvance(line.left(400).toString()) > limit) return true;
    return false;
}

}  // namespace

PatternStyle PatternStyle::bold() {
    framework::TextStyle style;
    style.weight = 700;
    return {QRegularExpression(QStringLiteral(R"((\*\*|\*))")),
            QRegularExpression(QStringLiteral(R"((\*\*|\*)(.*?)(\*\*|\*))")), QString(), style};
}

PatternStyle PatternStyle::italic() {
    framework::TextStyle style;
    style.italic = true;
    return {QRegularExpression(QStringLiteral("_")), QRegularExpression(QStringLiteral("_(.*?)_")),
            QString(), style};
}

PatternStyle PatternStyle::lineThrough() {
    framework::TextStyle style;
    style.lineThrough = true;
    return {QRegularExpression(QStringLiteral("~")), QRegularExpression(QStringLiteral("~(.*?)~")),
            QString(), style};
}

PatternStyle PatternStyle::code() {
    framework::TextStyle style;
    style.families = {QStringLiteral("monospace")};
    return {QRegularExpression(QStringLiteral("`")), QRegularExpression(QStringLiteral("`(.*?)`")),
            QString(), style};
}

QList<FormattedSpan> formatSpans(const QString& text) {
    QList<FormattedSpan> spans;
    qsizetype at = 0;
    auto it = alternation().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength() == 0) continue;
        if (match.capturedStart() > at)
            spans.append(
                {FormattedSpan::Kind::plain, text.mid(at, match.capturedStart() - at), {}});
        const QString matched = match.captured();
        FormattedSpan span{FormattedSpan::Kind::plain, matched, {}};
        for (const Rule& r : rules()) {
            if (!r.whole.match(matched).hasMatch()) continue;
            span.kind = r.kind;
            if (r.kind == FormattedSpan::Kind::email)
                span.target = QStringLiteral("mailto:") + matched;
            else if (r.kind == FormattedSpan::Kind::link)
                span.target = linkTarget(matched);
            else
                span.text = QString(matched).replace(r.style->marker, r.style->replacement);
            break;
        }
        spans.append(span);
        at = match.capturedEnd();
    }
    if (at < text.size()) spans.append({FormattedSpan::Kind::plain, text.mid(at), {}});
    return spans;
}

QString formattedHtml(const QList<FormattedSpan>& spans, const framework::TextStyle& body) {
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;%1\">").arg(css(body));
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const FormattedSpan& span = spans[i];
        framework::TextStyle style = body;
        switch (span.kind) {
            case FormattedSpan::Kind::plain:
                html += escaped(span.text);
                continue;
            case FormattedSpan::Kind::email:
            case FormattedSpan::Kind::link:
                style.underline = true;
                html += QStringLiteral("<a href=\"#%1\" style=\"%2\">%3</a>")
                            .arg(i)
                            .arg(css(style), escaped(span.text));
                continue;
            case FormattedSpan::Kind::bold:
                style.weight = 700;
                break;
            case FormattedSpan::Kind::italic:
                style.italic = true;
                break;
            case FormattedSpan::Kind::lineThrough:
                style.lineThrough = true;
                break;
            case FormattedSpan::Kind::code:
                style.families = {QStringLiteral("monospace")};
                break;
        }
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(css(style), escaped(span.text));
    }
    return html + QStringLiteral("</span>");
}

FormattedText::FormattedText(const QString& text, const framework::TextStyle& body, Options options,
                             QWidget* parent)
    : QLabel(parent), _body(body), _options(options) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setOpenExternalLinks(false);
    Qt::TextInteractionFlags flags = Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
    if (_options.selectable) flags |= Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    setTextInteractionFlags(flags);
    connect(this, &QLabel::linkActivated, this, [this](const QString& href) {
        bool ok = false;
        const int index = href.mid(1).toInt(&ok);
        if (ok) activate(index);
    });
    setText(text);
}

void FormattedText::setText(const QString& text) {
    _spans = formatSpans(text);
    QLabel::setText(formattedHtml(_spans, _body));
    _naturalWidth = -1;
    updateGeometry();
}

int FormattedText::naturalWidth() const {
    if (_naturalWidth < 0 && maximumWidth() < QWIDGETSIZE_MAX &&
        aLineIsWiderThan(_spans, fontMetrics(), maximumWidth()))
        _naturalWidth = maximumWidth();
    if (_naturalWidth < 0) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font());
        document.setHtml(text());
        _naturalWidth = int(std::ceil(document.idealWidth()));
    }
    return _naturalWidth;
}

QSize FormattedText::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int frame = margins.left() + margins.right() + 2 * margin();
    const int w = std::clamp(naturalWidth() + frame, minimumSizeHint().width(), maximumWidth());
    return {w, heightForWidth(w)};
}

void FormattedText::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _naturalWidth = -1;
}

void FormattedText::activate(int index) {
    if (index < 0 || index >= _spans.size()) return;
    const FormattedSpan& span = _spans[index];
    if (span.kind == FormattedSpan::Kind::email) {
        framework::UrlLauncher::launch(QUrl(span.target));
        return;
    }
    if (span.kind != FormattedSpan::Kind::link || !_options.linksOpen) return;
    const QUrl url(span.target);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return;
    openAfterConfirm(span.target);
}

void FormattedText::openAfterConfirm(const QString& target) {
    framework::ConfirmOptions options;
    options.confirmButtonText = QStringLiteral("打开");
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("是否打开链接？\n%1").arg(target), options),
        [target](const std::optional<bool>& confirmed) {
            if (confirmed.value_or(false)) framework::UrlLauncher::launch(QUrl(target));
        },
        QStringLiteral("open chat link"));
}

}  // namespace chat
