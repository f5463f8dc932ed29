#include "chat/widgets/card/sub_widgets/card_question_header.h"

namespace chat {

CardQuestionHeader::CardQuestionHeader(const QString& text, QMargins padding, QWidget* parent)
    : QLabel(text, parent) {
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setContentsMargins(padding);
    QFont f = font();
    f.setPixelSize(20);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 222); background: transparent;"));
}

}  // namespace chat
