#include "widgets/markdown/custom/typeset_formula.h"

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
}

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
    auto picture = std::make_shared<QSvgRenderer>(coloured.toUtf8());
    if (!picture->isValid()) {
        formula.error = QStringLiteral("the picture does not parse");
        return formula;
    }
    formula.picture = std::move(picture);
    formula.status = TypesetFormula::Status::Typeset;
    return formula;
}

}  // namespace widgets
