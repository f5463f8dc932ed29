#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <array>
#include <memory>

#include "framework/platform/measured_label.h"

class QTextLayout;

namespace solution {

// A MeasuredLabel that measures and paints its plain text from layouts it keeps, instead of
// shaping the text again for every size asked and every frame as QLabel does. Its text is
// shaped once on one unwrapped line per paragraph, which serves every width its lines fit in;
// only a width they do not fit in is laid out again. Sizes, lines, their places, the clip and
// the colour are those QLabel gives and paints; a label this cannot mirror (rich or selectable
// text, a frame or an indent, a buddy, tabs, which QLabel spaces out on left-aligned lines,
// right-to-left text, decorated fonts, justified text) is
// measured as a QLabel, and disabled text paints as a QLabel. A layout is made again when the
// text, the font or the width changes. UI thread only.
class LaidOutLabel : public framework::MeasuredLabel {
public:
    explicit LaidOutLabel(QWidget* parent = nullptr);
    ~LaidOutLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A layout and what it was made from.
    struct Layout {
        QString text;
        QFont font;
        int dpi = 0;
        qreal lineWidth = -1;
        std::unique_ptr<QTextLayout> lines;
        QList<qreal> bottoms;  // each line's bottom, as the text is formatted
        qreal width = 0;       // the widest line's natural width
        qreal extent = 0;      // the widest line with its trailing spaces and room for ink
    };
    // What QLabel measures: the text's box at a line width, as the text is formatted.
    struct Box {
        qreal lineWidth = -1;
        QSizeF size;
    };

    bool mirrorsQLabel() const;
    // Whether the layout was made anew.
    bool layOut(Layout& layout, const QFont& font, int dpi, qreal lineWidth) const;
    // The unwrapped layout where its lines fit in `lineWidth`, else one at that width.
    const Layout& linesAt(const QFont& font, int dpi, qreal lineWidth) const;
    QSizeF textBox(qreal lineWidth) const;
    QSize sizeForWidth(int width) const;

    mutable Layout _unwrapped;
    mutable Layout _wrapped;
    mutable std::array<Box, 8> _boxes;  // boxes of the widths the unwrapped lines do not fit
    mutable size_t _nextBox = 0;
};

}  // namespace solution
