#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "chat/widgets/panel/bottom_panel.h"
#include "framework/models/lobby/option_item.h"
#include "models/nodes/choice_item_data.h"
#include "models/nodes/next_quiz_data.h"

class QPushButton;

namespace models {
class QuizRadioMessage;
}  // namespace models

namespace chat {

// Several options chosen at once (500 px, scrolling): the buttons labelled with the options'
// texts (empty without one), then "确认". Confirming without a choice toasts "请选择"; otherwise
// the callback gets each chosen option's text followed by a blank, in the order they were
// chosen, and the chosen options in that order.
class MultiOptionsPanel : public BottomPanel {
    Q_OBJECT
public:
    using Confirm =
        std::function<void(const QString& answer, const QList<framework::OptionItem>& chosen)>;

    MultiOptionsPanel(QList<framework::OptionItem> options, Confirm confirm,
                      QWidget* parent = nullptr);

    QList<QPushButton*> buttons() const { return _buttons; }
    QPushButton* confirmButton() const { return _confirm; }
    void confirm();

private:
    QList<framework::OptionItem> _options;
    Confirm _onConfirm;
    QList<QPushButton*> _buttons;
    QList<int> _chosen;  // in the order chosen
    QPushButton* _confirm;
};

// One scored choice of a question (350 px): the question's text, one button per choice, "确认".
// Confirming without a choice toasts "请选择"; otherwise the selection is cleared and the
// callback gets the choice and the answer: the question's node and dimension ids with the
// choice's score.
class QuizRadioPanel : public BottomPanel {
    Q_OBJECT
public:
    using Confirm =
        std::function<void(const models::ChoiceItemData& choice, const models::NextQuizData&)>;

    QuizRadioPanel(std::shared_ptr<models::QuizRadioMessage> message, Confirm confirm,
                   QWidget* parent = nullptr);

    QList<QPushButton*> buttons() const { return _buttons; }
    QPushButton* confirmButton() const { return _confirm; }
    void confirm();

private:
    std::shared_ptr<models::QuizRadioMessage> _message;
    Confirm _onConfirm;
    QList<QPushButton*> _buttons;
    int _chosen = -1;
    QPushButton* _confirm;
};

}  // namespace chat
