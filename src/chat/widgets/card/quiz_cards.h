#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/messages/quiz_messages.h"
#include "models/nodes/choice_item_data.h"
#include "models/nodes/next_quiz_data.h"

class QLabel;

namespace framework {
class GroupButtonController;
class TextInputBox;
}  // namespace framework

namespace chat {

class CardActionBar;
class CardOptionButton;
class CardStageContainer;
class ChatMgr;

// The frame the scored question cards share: the progress (cur of total) above the card's own
// content, and a footer 72 high with the confirming action (the message's label) and, when the
// message is returnable, "上一步". The confirming button is always enabled; its press validates.
class QuizCardFrame : public QWidget {
    Q_OBJECT
public:
    double progress() const { return _progress; }
    CardActionBar* actionBar() const { return _bar; }
    CardStageContainer* stage() const { return _stage; }

protected:
    // `mgr` sends "上一步".
    QuizCardFrame(qint64 cur, qint64 total, QString label, bool returnable, qint64 nodeId,
                  std::shared_ptr<ChatMgr> mgr, QWidget* parent);
    // Builds the frame around `content` (taken over) with `margins` around the body.
    void setUp(QWidget* content, QMargins margins);
    virtual void confirm() = 0;

private:
    double _progress;
    QString _label;
    bool _returnable;
    qint64 _nodeId;
    std::shared_ptr<ChatMgr> _mgr;
    CardActionBar* _bar = nullptr;
    CardStageContainer* _stage = nullptr;
};

// One answer among scored choices (type 211). `controller` (not owned) holds the selection.
// Confirming without a choice toasts "请选择"; otherwise the selection is cleared and the choice
// is submitted with an answer whose index is its position.
class QuizRadioCard : public QuizCardFrame {
    Q_OBJECT
public:
    using Submit = std::function<void(const models::ChoiceItemData&, const models::NextQuizData&)>;

    QuizRadioCard(models::QuizRadioMessage message, Submit onSubmit,
                  framework::GroupButtonController* controller, std::shared_ptr<ChatMgr> mgr,
                  QWidget* parent = nullptr);

    const QList<CardOptionButton*>& choices() const { return _choices; }
    QLabel* guidelines() const { return _guidelines; }
    void confirm() override;

private:
    void refresh();

    models::QuizRadioMessage _message;
    Submit _onSubmit;
    framework::GroupButtonController* _controller;
    QList<CardOptionButton*> _choices;
    QLabel* _guidelines = nullptr;
};

// Several answers among scored choices (type 212), submitted in the order they were chosen
// (preselected ones first, by position).
class QuizSelectCard : public QuizCardFrame {
    Q_OBJECT
public:
    using Submit = std::function<void(const QList<models::ChoiceItemData>&,
                                      const QList<models::NextQuizData>&)>;

    QuizSelectCard(models::QuizSelectMessage message, Submit onSubmit,
                   framework::GroupButtonController* controller, std::shared_ptr<ChatMgr> mgr,
                   QWidget* parent = nullptr);

    const QList<CardOptionButton*>& choices() const { return _choices; }
    void confirm() override;

private:
    void follow();

    models::QuizSelectMessage _message;
    Submit _onSubmit;
    framework::GroupButtonController* _controller;
    QList<CardOptionButton*> _choices;
    QList<int> _order;
};

// A free-text answer (type 222): only the empty text is refused ("请填写内容"); the answer goes
// out unchanged with score 0 and index 0, and the field is cleared.
class QuizFillCard : public QuizCardFrame {
    Q_OBJECT
public:
    using Submit = std::function<void(const QString&, const models::NextQuizData&)>;

    QuizFillCard(models::QuizFillMessage message, Submit onSubmit, std::shared_ptr<ChatMgr> mgr,
                 QWidget* parent = nullptr);

    framework::TextInputBox* field() const { return _field; }
    void confirm() override;

private:
    models::QuizFillMessage _message;
    Submit _onSubmit;
    framework::TextInputBox* _field = nullptr;
};

}  // namespace chat
