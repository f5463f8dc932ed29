#include "chat/widgets/card/matrix/matrix_question_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <limits>

#include "chat/widgets/card/sub_widgets/title_strip.h"
#include "framework/widgets/containers.h"

namespace chat {

void layOutMatrixQuestion(QWidget* owner, const std::optional<QString>& strip, QWidget* body,
                          int margin) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margin, 0, margin, 0);
    column->setSpacing(0);
    if (strip) {
        column->addWidget(new TitleStrip(*strip));
        column->addSpacing(10);
    }
    column->addWidget(new framework::StrictContainer(body, std::numeric_limits<double>::infinity(),
                                                     16, {.boxShadow = false}));
}

QLabel* matrixChoiceLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(20);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 138);"));
    return label;
}

QHBoxLayout* matrixEndsRow(const QString& left, const QString& right) {
    auto* row = new QHBoxLayout;
    QLabel* start = matrixChoiceLabel();
    start->setText(left);
    QLabel* end = matrixChoiceLabel();
    end->setText(right);
    row->addWidget(start);
    row->addStretch();
    row->addWidget(end);
    return row;
}

QString matrixChoiceText(const QString& text) { return QStringLiteral("您的选择: ") + text; }

}  // namespace chat
