#include "chat/widgets/card/sub_widgets/card_date_input.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chat/widgets/card/sub_widgets/card_content_action_bar.h"
#include "framework/platform/kit_icon.h"

namespace chat {

CardDateInput::CardDateInput(QString shownText, QString buttonLabel, std::function<void()> onPick,
                             QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    _choice = new QLabel;
    _choice->setTextFormat(Qt::PlainText);
    _choice->setWordWrap(true);
    _choice->setAlignment(Qt::AlignCenter);
    QFont f = _choice->font();
    f.setPixelSize(20);
    _choice->setFont(f);
    _choice->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 138);"));
    column->addWidget(_choice);
    auto* bar = new CardContentActionBar(
        {CardContentActionSpec{
            .label = std::move(buttonLabel),
            .icon = framework::kitIcon(QStringLiteral("access_time"), Qt::white, 20),
            .onPressed = std::move(onPick)}},
        180);
    _pick = bar->buttons().value(0);
    column->addWidget(bar);
    setShownText(shownText);
}

void CardDateInput::setShownText(const QString& shownText) {
    _choice->setText(QStringLiteral("您的选择: ") + shownText);
}

QString CardDateInput::choiceText() const { return _choice->text(); }

}  // namespace chat
