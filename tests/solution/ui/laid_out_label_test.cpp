#include "solution/ui/laid_out_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

using solution::LaidOutLabel;

struct LabelLook {
    const char* text;
    int pixelSize;
    int weight;
    bool wrap;
    Qt::Alignment alignment;
};

void dressLabel(QLabel& label, const LabelLook& look, const QColor& colour) {
    label.setTextFormat(Qt::PlainText);
    label.setText(QString::fromUtf8(look.text));
    label.setWordWrap(look.wrap);
    if (look.alignment) label.setAlignment(look.alignment);
    QFont font = label.font();
    font.setPixelSize(look.pixelSize);
    font.setWeight(QFont::Weight(look.weight));
    label.setFont(font);
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, colour);
    label.setPalette(p);
}

QImage labelPicture(QWidget& widget, const QSize& size) {
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// What the label draws is what a QLabel of the same text, font, colour, wrapping and alignment
// draws, pixel for pixel: at its preferred size, narrower than a line, too low for its lines
// (clipped) and after its text, font and width change.
TEST(LaidOutLabel, PaintsWhatAQLabelPaints) {
    const LabelLook looks[] = {
        {"处于同龄常模的中等偏上水平，结合工具证据与常模版本综合解释", 13, 400, true, {}},
        {"Attention index 52.34 · percentile 84.6 of the adult norm", 12, 700, true, {}},
        {"一行\n两行\t制表符\r回车", 14, 600, true, Qt::AlignCenter},
        {"qc-00017 · S-17 · 2025-01-01 08:00", 11, 400, false, {}},
        {"Averyveryverylongwordwithoutanyspaceatalltobreak 与中文", 12, 400, true,
         Qt::AlignRight | Qt::AlignTop},
        {"  leading and trailing  ", 13, 400, false, Qt::AlignHCenter | Qt::AlignBottom},
        {"共 10,000 条", 22, 700, false, Qt::AlignRight | Qt::AlignVCenter},
    };
    const QColor colour(0xFF3D6DF5u);
    for (const LabelLook& look : looks) {
        SCOPED_TRACE(look.text);
        QLabel reference;
        LaidOutLabel label;
        dressLabel(reference, look, colour);
        dressLabel(label, look, colour);
        const QSize preferred = reference.sizeHint();
        ASSERT_EQ(label.sizeHint(), preferred);
        for (const QSize size : {preferred, QSize(90, reference.heightForWidth(90)), QSize(160, 10),
                                 QSize(preferred.width() + 37, 61)}) {
            SCOPED_TRACE(
                QStringLiteral("%1×%2").arg(size.width()).arg(size.height()).toStdString());
            EXPECT_EQ(labelPicture(label, size), labelPicture(reference, size));
        }
        // Again after a change of text, of font and of width.
        for (QLabel* l : {static_cast<QLabel*>(&reference), static_cast<QLabel*>(&label)}) {
            l->setText(l->text() + QStringLiteral(" 更多"));
            QFont bigger = l->font();
            bigger.setPixelSize(look.pixelSize + 3);
            l->setFont(bigger);
        }
        const QSize changed(preferred.width() - 11,
                            reference.heightForWidth(preferred.width() - 11));
        EXPECT_EQ(labelPicture(label, changed), labelPicture(reference, changed));
        // Disabled text paints as QLabel does it, whatever the style.
        reference.setEnabled(false);
        label.setEnabled(false);
        EXPECT_EQ(labelPicture(label, changed), labelPicture(reference, changed));
    }
}

}  // namespace
