#include "chat/widgets/panel/choice_panels.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "models/messages/quiz_messages.h"

namespace chat {

namespace {

const QString kChooseFirst = QStringLiteral("请选择");

QPushButton* choiceButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setCheckable(true);
    button->setMinimumHeight(40);
    return button;
}

}  // namespace

MultiOptionsPanel::MultiOptionsPanel(QList<framework::OptionItem> options, Confirm confirm,
                                     QWidget* parent)
    : BottomPanel(500, true, parent), _options(std::move(options)), _onConfirm(std::move(confirm)) {
    for (int i = 0; i < _options.size(); ++i) {
        auto* button = choiceButton(_options[i].text.value_or(QString()));
        connect(button, &QPushButton::toggled, this, [this, i](bool on) {
            _chosen.removeAll(i);
            if (on) _chosen.append(i);
        });
        column()->addWidget(button);
        _buttons.append(button);
    }
    _confirm = addConfirm();
    connect(_confirm, &QPushButton::clicked, this, &MultiOptionsPanel::confirm);
}

void MultiOptionsPanel::confirm() {
    if (_chosen.isEmpty()) {
        framework::Application::toast(kChooseFirst);
        return;
    }
    QString answer;
    QList<framework::OptionItem> chosen;
    for (int i : std::as_const(_chosen)) {
        answer += _options[i].text.value_or(QString()) + QLatin1Char(' ');
        chosen.append(_options[i]);
    }
    if (_onConfirm) _onConfirm(answer, chosen);
}

QuizRadioPanel::QuizRadioPanel(std::shared_ptr<models::QuizRadioMessage> message, Confirm confirm,
                               QWidget* parent)
    : BottomPanel(350, false, parent),
      _message(std::move(message)),
      _onConfirm(std::move(confirm)) {
    auto* question = new QLabel(_message->info.text);
    question->setObjectName(QStringLiteral("quizQuestion"));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    QFont font = question->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    question->setFont(font);
    column()->addWidget(question, 1);
    for (int i = 0; i < _message->info.options.size(); ++i) {
        auto* button = choiceButton(_message->info.options[i].text);
        connect(button, &QPushButton::toggled, this, [this, i](bool on) {
            if (on) {
                // One choice at a time.
                for (int j = 0; j < _buttons.size(); ++j) {
                    if (j != i) _buttons[j]->setChecked(false);
                }
                _chosen = i;
            } else if (_chosen == i) {
                _chosen = -1;
            }
        });
        column()->addWidget(button);
        _buttons.append(button);
    }
    _confirm = addConfirm();
    connect(_confirm, &QPushButton::clicked, this, &QuizRadioPanel::confirm);
}

void QuizRadioPanel::confirm() {
    if (_chosen < 0) {
        framework::Application::toast(kChooseFirst);
        return;
    }
    const models::ChoiceItemData choice = _message->info.options[_chosen];
    models::NextQuizData answer;
    answer.nodeId = _message->info.nodeId;
    answer.dimId = _message->info.dimId;
    answer.score = choice.score;
    _buttons[_chosen]->setChecked(false);
    if (_onConfirm) _onConfirm(choice, answer);
}

}  // namespace chat
