#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

#include "chat/widgets/card/sub_widgets/card_content_action_spec.h"

class QPushButton;

namespace chat {

// A centred, wrapping row of filled icon buttons inside a card's content: each `buttonWidth`
// wide, or all as wide as the widest icon and label need when that is more, at least 44 high,
// in the main colour with white text.
class CardContentActionBar : public QWidget {
    Q_OBJECT
public:
    CardContentActionBar(QList<CardContentActionSpec> actions, double buttonWidth,
                         QMargins padding = {}, QWidget* parent = nullptr);

    const QList<QPushButton*>& buttons() const { return _buttons; }

private:
    QList<QPushButton*> _buttons;
};

}  // namespace chat
