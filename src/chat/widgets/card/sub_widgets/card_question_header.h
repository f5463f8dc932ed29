#pragma once

#include <QLabel>
#include <QMargins>

namespace chat {

// The question at the top of an option card: centred, black at 87 %, size 20, weight 600.
class CardQuestionHeader : public QLabel {
    Q_OBJECT
public:
    CardQuestionHeader(const QString& text, QMargins padding, QWidget* parent = nullptr);
};

}  // namespace chat
