#include "widgets/markdown/custom/typeset_formula.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgRenderer>

#include "framework/theme/theme_tokens.h"

namespace widgets {

TexRequest TexRequest::of(const QString& source, const framework::TextStyle& style,
                          const framework::ThemeTokens& theme) {
    return {.source = source,
            .fontSize = style.size > 0 ? style.size : theme.textTheme.bodyMedium.size,
            .color = style.color.isValid() ? style.color : theme.scheme.onSurface,
            .weight = style.weight};
}

QString TexRequest::typesetSource() const {
    return weight >= 600 ? QStringLiteral("\\boldsymbol{%1}").arg(source) : source;
}

size_t qHash(const TexRequest& request, size_t seed) {
    return qHashMulti(seed, request.source, request.fontSize, request.color.rgba(), request.weight);
}

void TypesetFormula::paint(QPainter& painter, const QRectF& target) const {
    if (!isTypeset() || !picture) return;
    picture->render(&painter, target);
    if (clippedParts.isEmpty()) return;
    const QRectF box = picture->viewBoxF();
    if (box.isEmpty()) return;
    const QTransform toTarget =
        QTransform::fromTranslate(target.x(), target.y())
            .scale(target.width() / box.width(), target.height() / box.height())
            .translate(-box.x(), -box.y());
    for (const ClippedPart& part : clippedParts) {
        painter.save();
        painter.setWorldTransform(part.placement * toTarget * painter.worldTransform());
        painter.setClipRect(part.viewport, Qt::IntersectClip);
        part.picture->render(&painter, part.viewport);
        painter.restore();
    }
}

namespace {

// A nested viewport of MathJax's picture, cut out of it.
struct NestedViewport {
    QRectF viewport;
    QString viewBox;
    QString content;
};

// The attributes of a tag, by name.
QHash<QString, QString> svgAttributes(const QString& attributes) {
    static const QRegularExpression pattern(QStringLiteral(R"re(\s([\w:-]+)="([^"]*)")re"));
    QHash<QString, QString> values;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        values.insert(match.captured(1), match.captured(2));
    }
    return values;
}

// Replaces each nested <svg> after the root's opening tag by an empty group named
// "clipped-part-" and its index, and returns them in that order. One without a size or a viewBox
// stays as it is.
QList<NestedViewport> cutNestedViewports(QString& svg) {
    static const QRegularExpression nested(QStringLiteral(R"(<svg\b([^>]*)>(.*?)</svg>)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QList<NestedViewport> parts;
    qsizetype from = svg.indexOf(u'>') + 1;
    if (from <= 0) return parts;
    for (QRegularExpressionMatch match = nested.match(svg, from); match.hasMatch();
         match = nested.match(svg, from)) {
        const QHash<QString, QString> attributes = svgAttributes(match.captured(1));
        bool ok[4] = {false, false, true, true};
        const double width = attributes.value(QStringLiteral("width")).toDouble(&ok[0]);
        const double height = attributes.value(QStringLiteral("height")).toDouble(&ok[1]);
        const double x =
            attributes.value(QStringLiteral("x"), QStringLiteral("0")).toDouble(&ok[2]);
        const double y =
            attributes.value(QStringLiteral("y"), QStringLiteral("0")).toDouble(&ok[3]);
        const QString viewBox = attributes.value(QStringLiteral("viewBox"));
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || width <= 0 || height <= 0 ||
            viewBox.isEmpty()) {
            from = match.capturedEnd();
            continue;
        }
        const QString placeholder =
            QStringLiteral(R"(<g id="clipped-part-%1"></g>)").arg(parts.size());
        parts.append({QRectF(x, y, width, height), viewBox, match.captured(2)});
        svg.replace(match.capturedStart(), match.capturedLength(), placeholder);
        from = match.capturedStart() + placeholder.size();
    }
    return parts;
}

}  // namespace

TypesetFormula typesetFormulaFromSvg(const QString& svg, double exHeight,
                                     const TexRequest& request) {
    static const QRegularExpression viewBoxPattern(
        QStringLiteral(R"re(<svg[^>]*\sviewBox="([^"]*)")re"));
    static const QRegularExpression alignPattern(
        QStringLiteral(R"(<svg[^>]*vertical-align:\s*(-?[0-9.]+)ex)"));
    TypesetFormula formula;
    formula.status = TypesetFormula::Status::Unparsable;
    const QStringList box = viewBoxPattern.match(svg).captured(1).split(u' ', Qt::SkipEmptyParts);
    bool widthOk = false;
    bool heightOk = false;
    const double boxWidth = box.value(2).toDouble(&widthOk);
    const double boxHeight = box.value(3).toDouble(&heightOk);
    if (box.size() != 4 || !widthOk || !heightOk || boxWidth <= 0 || boxHeight <= 0) {
        formula.error = QStringLiteral("the picture has no viewBox");
        return formula;
    }
    const double em = request.fontSize;
    // No vertical-align: the picture sits on the baseline.
    const double depth = -alignPattern.match(svg).captured(1).toDouble() * exHeight * em;
    formula.size = QSizeF(boxWidth / 1000 * em, boxHeight / 1000 * em);
    formula.ascent = formula.size.height() - depth;

    QColor opaque = request.color.isValid() ? request.color : QColor(Qt::black);
    const double alpha = opaque.alphaF();
    opaque.setAlpha(255);
    QString coloured = svg;
    coloured.replace(QStringLiteral("currentColor"), opaque.name(QColor::HexRgb));
    // A translucent colour fades the outermost group once.
    if (const qsizetype group = coloured.indexOf(QStringLiteral("<g ")); alpha < 1 && group >= 0)
        coloured.insert(group + 3, QStringLiteral("opacity=\"%1\" ").arg(alpha));
    const QList<NestedViewport> nested = cutNestedViewports(coloured);
    auto picture = std::make_shared<QSvgRenderer>(coloured.toUtf8());
    if (!picture->isValid()) {
        formula.error = QStringLiteral("the picture does not parse");
        return formula;
    }
    // Each part in the look the root group gives the rest: filled in the colour, faded alike.
    const QString look = QStringLiteral(R"(fill="%1" stroke="%1" stroke-width="0")")
                             .arg(opaque.name(QColor::HexRgb)) +
                         (alpha < 1 ? QStringLiteral(R"( opacity="%1")").arg(alpha) : QString());
    for (qsizetype i = 0; i < nested.size(); ++i) {
        const QString part =
            QStringLiteral(
                R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="%1"><g %2>%3</g></svg>)")
                .arg(nested[i].viewBox, look, nested[i].content);
        auto partPicture = std::make_shared<QSvgRenderer>(part.toUtf8());
        if (!partPicture->isValid()) continue;
        const QString id = QStringLiteral("clipped-part-%1").arg(i);
        formula.clippedParts.append(
            {std::move(partPicture), picture->transformForElement(id), nested[i].viewport});
    }
    formula.picture = std::move(picture);
    formula.status = TypesetFormula::Status::Typeset;
    return formula;
}

}  // namespace widgets
