#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <memory>

#include "framework/platform/measured_label.h"

class QTextLayout;

namespace solution {

// A MeasuredLabel that paints its plain text from a layout kept between paints, instead of
// shaping the text again for every frame as QLabel does. The lines, their places, the clip and
// the colour are those QLabel paints; a label this cannot mirror (rich or selectable text, a
// frame's indent, a buddy, right-to-left text, decorated fonts, justified or disabled text)
// paints as a QLabel. The layout is made again when the text, the font or the width changes.
// UI thread only.
class LaidOutLabel : public framework::MeasuredLabel {
public:
    explicit LaidOutLabel(QWidget* parent = nullptr);
    ~LaidOutLabel() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mirrorsQLabel() const;
    void layOut(const QFont& font, int dpi, qreal lineWidth) const;

    // The layout and what it was made from.
    struct Layout {
        QString text;
        QFont font;
        int dpi = 0;
        qreal lineWidth = -1;
        std::unique_ptr<QTextLayout> lines;
        QList<qreal> bottoms;  // each line's bottom, as the text is formatted
    };
    mutable Layout _layout;
};

}  // namespace solution
