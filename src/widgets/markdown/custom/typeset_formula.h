#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <memory>

#include "framework/theme/text_style.h"

class QPainter;
class QSvgRenderer;

namespace framework {
struct ThemeTokens;
}

namespace widgets {

// One formula to typeset, with the settings of the text around it: em = `fontSize` pixels, the
// picture in `color`, and a weight of 600 or more typesets the source as \boldsymbol{…}.
struct TexRequest {
    QString source;
    double fontSize = 14;
    QColor color;
    int weight = 400;

    // The request of a formula in `style`: its colour, size and weight, or when the style has
    // none the theme's on-surface colour and body-medium size.
    static TexRequest of(const QString& source, const framework::TextStyle& style,
                         const framework::ThemeTokens& theme);

    // The TeX that MathJax is given.
    QString typesetSource() const;

    bool operator==(const TexRequest&) const = default;
};

size_t qHash(const TexRequest& request, size_t seed = 0);

// A finished formula. Typeset: a picture of `size` pixels whose baseline lies `ascent` below its
// top. Otherwise the formula shows its source as plain text: it does not parse (`error` says
// why) or the engine could not load.
struct TypesetFormula {
    enum class Status { Typeset, Unparsable, NoEngine };

    Status status = Status::NoEngine;
    QSizeF size;
    double ascent = 0;
    QString error;
    std::shared_ptr<QSvgRenderer> picture;  // owned by the UI thread once handed over

    // A piece that MathJax clips in a viewport of its own (the stretched middle of a tall
    // radical, bracket or brace, of a wide bar or arrow): its picture, drawn into `viewport`
    // and clipped to it, in the coordinates that `placement` maps into the main picture's.
    struct ClippedPart {
        std::shared_ptr<QSvgRenderer> picture;  // owned like the main picture
        QTransform placement;
        QRectF viewport;
    };
    QList<ClippedPart> clippedParts;

    bool isTypeset() const { return status == Status::Typeset; }

    // The picture, with its clipped parts, stretched into `target` (normally of `size`); nothing
    // when not typeset. UI thread.
    void paint(QPainter& painter, const QRectF& target) const;
};

// The formula of MathJax's SVG for `request`: the colour put in for currentColor, the size from
// the viewBox (thousandths of an em) and the depth below the baseline from the vertical-align
// (in ex, `exHeight` ems each). The nested viewports MathJax clips parts in, which the SVG
// renderer cannot draw, become clipped parts. The pictures are parsed on the calling thread.
TypesetFormula typesetFormulaFromSvg(const QString& svg, double exHeight,
                                     const TexRequest& request);

}  // namespace widgets
