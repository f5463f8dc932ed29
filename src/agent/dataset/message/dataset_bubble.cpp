#include "agent/dataset/message/dataset_bubble.h"

#include <QHBoxLayout>

namespace agent {

namespace {

class BubbleText : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override {
        int longest = 0;
        for (const QString& line : text().split(QLatin1Char('\n')))
            longest = qMax(longest, fontMetrics().horizontalAdvance(line));
        const QMargins m = contentsMargins();
        const int width = longest + m.left() + m.right() + 2 * margin() + 1;
        return {width, heightForWidth(width)};
    }
};

}  // namespace

QLabel* bubbleText(const QString& text, QWidget* parent) {
    auto* label = new BubbleText(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QBoxLayout* bubbleRow(QWidget* bubble, bool right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (right) row->addStretch(1);
    row->addWidget(bubble);
    if (!right) row->addStretch(1);
    return row;
}

}  // namespace agent
