#include "chat/widgets/card/quiz_cards.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "chat/chat_logging.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/quiz_process_indicator_widget.h"
#include "chat/widgets/card/sub_widgets/title_strip.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/input_filter.h"
#include "framework/platform/text_input_box.h"
#include "framework/widgets/group_button/group_button_controller.h"

namespace chat {

namespace {

QLabel* centredText(const QString& text, int size, const QString& color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(size);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1; background: white; border-radius: 20px; "
                                        "padding: 10px;")
                             .arg(color));
    return label;
}

QScrollArea* scrolling(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

QString setText(const QSet<int>& set) {
    QList<int> sorted(set.begin(), set.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (int i : sorted) parts << QString::number(i);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace

QuizCardFrame::QuizCardFrame(qint64 cur, qint64 total, QString label, bool returnable,
                             qint64 nodeId, std::shared_ptr<ChatMgr> mgr, QWidget* parent)
    : QWidget(parent),
      _progress(QuizProcessIndicatorWidget::fraction(double(cur), double(total))),
      _label(std::move(label)),
      _returnable(returnable),
      _nodeId(nodeId),
      _mgr(std::move(mgr)) {}

void QuizCardFrame::setUp(QWidget* content, QMargins margins) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(margins);
    column->setSpacing(8);
    column->addWidget(new QuizProcessIndicatorWidget(_progress));
    column->addWidget(content, 1);

    QList<CardActionSpec> actions{CardActionSpec::confirmAction([this] { confirm(); }, _label)};
    if (_returnable) {
        actions.append(CardActionSpec::backAction(
            [mgr = _mgr, node = _nodeId] { CardSideEffects::triggerBackOf(mgr, node); }));
    }
    _bar = new CardActionBar(actions, {.padding = QMargins(16, 8, 16, 8)});
    _stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar,
                                    {.anchoredFooterHeight = 72, .bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_stage);
}

QuizRadioCard::QuizRadioCard(models::QuizRadioMessage message, Submit onSubmit,
                             framework::GroupButtonController* controller,
                             std::shared_ptr<ChatMgr> mgr, QWidget* parent)
    : QuizCardFrame(message.cur, message.total, message.label, message.returnable, message.nodeId,
                    std::move(mgr), parent),
      _message(std::move(message)),
      _onSubmit(std::move(onSubmit)),
      _controller(controller) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString guide = _message.info.guidelines.value_or(QString());
    if (!guide.isEmpty()) {
        _guidelines = centredText(guide, 18, framework::AppColors::mainColor().name());
        column->addWidget(_guidelines);
    }
    column->addWidget(new TitleStrip(_message.info.text));
    auto* choices = new QWidget;
    auto* list = new QVBoxLayout(choices);
    list->setContentsMargins(16, 0, 16, 0);
    list->setSpacing(24);
    for (int i = 0; i < _message.info.options.size(); ++i) {
        const QString text = _message.info.options[i].text;
        auto* button = new CardOptionButton(
            text, false,
            [this, i, text] {
                _controller->selectIndex(i);
                qCDebug(lcChat).noquote() << QStringLiteral("val:%1 index:%2 selected:true %3")
                                                 .arg(text)
                                                 .arg(i)
                                                 .arg(setText({i}));
            },
            28);
        list->addWidget(button);
        _choices.append(button);
    }
    list->addStretch();
    column->addWidget(scrolling(choices), 1);
    connect(_controller, &framework::GroupButtonController::changed, this, &QuizRadioCard::refresh);
    refresh();
    setUp(content, QMargins(10, 24, 10, 0));
}

void QuizRadioCard::refresh() {
    for (int i = 0; i < _choices.size(); ++i) {
        _choices[i]->setSelected(_controller->selectedIndex() == i);
    }
}

void QuizRadioCard::confirm() {
    const int index = _controller->selectedIndex().value_or(-1);
    if (index < 0 || index >= _message.info.options.size()) {
        CardSideEffects::toast(QStringLiteral("请选择"));
        return;
    }
    const models::ChoiceItemData chosen = _message.info.options[index];
    models::NextQuizData answer;
    answer.nodeId = _message.info.nodeId;
    answer.dimId = _message.info.dimId;
    answer.score = chosen.score;
    answer.index = index;
    _controller->unselectAll();
    if (_onSubmit) _onSubmit(chosen, answer);
}

QuizSelectCard::QuizSelectCard(models::QuizSelectMessage message, Submit onSubmit,
                               framework::GroupButtonController* controller,
                               std::shared_ptr<ChatMgr> mgr, QWidget* parent)
    : QuizCardFrame(message.cur, message.total, message.label, message.returnable, message.nodeId,
                    std::move(mgr), parent),
      _message(std::move(message)),
      _onSubmit(std::move(onSubmit)),
      _controller(controller) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* question = new QLabel(_message.info.text);
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    question->setContentsMargins(8, 8, 8, 8);
    QFont f = question->font();
    f.setPixelSize(20);
    question->setFont(f);
    column->addWidget(question);
    auto* choices = new QWidget;
    auto* flow = new framework::FlowLayout(12, 12, choices);
    flow->setRunAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (int i = 0; i < _message.info.options.size(); ++i) {
        auto* button = new CardOptionButton(
            _message.info.options[i].text, false, [this, i] { _controller->toggleIndexes({i}); },
            28, choices);
        button->setFixedWidth(220);
        flow->addWidget(button);
        _choices.append(button);
    }
    column->addWidget(scrolling(choices), 1);
    connect(_controller, &framework::GroupButtonController::changed, this, &QuizSelectCard::follow);
    follow();
    setUp(content, QMargins(20, 24, 20, 0));
}

void QuizSelectCard::follow() {
    const QSet<int> chosen = _controller->selectedIndexes();
    _order.erase(
        std::remove_if(_order.begin(), _order.end(), [&](int i) { return !chosen.contains(i); }),
        _order.end());
    QList<int> added;
    for (int i : chosen) {
        if (!_order.contains(i)) added.append(i);
    }
    std::sort(added.begin(), added.end());
    _order.append(added);
    for (int i = 0; i < _choices.size(); ++i) _choices[i]->setSelected(chosen.contains(i));
}

void QuizSelectCard::confirm() {
    qCDebug(lcChat).noquote() << setText(_controller->selectedIndexes());
    QList<models::ChoiceItemData> chosen;
    QList<models::NextQuizData> answers;
    for (int i : _order) {
        if (i < 0 || i >= _message.info.options.size()) continue;
        const models::ChoiceItemData& choice = _message.info.options[i];
        models::NextQuizData answer;
        answer.nodeId = _message.info.nodeId;
        answer.dimId = _message.info.dimId;
        answer.score = choice.score;
        answer.index = i;
        chosen.append(choice);
        answers.append(answer);
    }
    if (chosen.isEmpty()) {
        CardSideEffects::toast(QStringLiteral("请选择"));
        return;
    }
    _controller->unselectAll();
    if (_onSubmit) _onSubmit(chosen, answers);
}

QuizFillCard::QuizFillCard(models::QuizFillMessage message, Submit onSubmit,
                           std::shared_ptr<ChatMgr> mgr, QWidget* parent)
    : QuizCardFrame(message.cur, message.total, message.label, message.returnable, message.nodeId,
                    std::move(mgr), parent),
      _message(std::move(message)),
      _onSubmit(std::move(onSubmit)) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString guide = _message.info.guidelines.value_or(QString());
    if (!guide.isEmpty()) column->addWidget(centredText(guide, 16, QStringLiteral("#2196F3")));
    column->addWidget(centredText(_message.info.text, 20, QStringLiteral("black")));
    framework::TextInputBox::Options options;
    options.hint = _message.info.text;
    options.minLines = 3;
    options.maxLines = int(_message.info.maxLines.value_or(0));
    options.keyboardType = framework::KeyboardType::Multiline;
    options.maxLength = int(std::max<qint64>(0, _message.info.max.value_or(0)));
    options.initialText = _message.value;
    if (_message.info.maxLines && *_message.info.maxLines > 0) {
        options.inputFilters.append(
            framework::InputFilters::lineLimit(int(*_message.info.maxLines)));
    }
    _field = new framework::TextInputBox(options);
    _field->editor()->setStyleSheet(QStringLiteral(
        "background: white; border: 1px solid rgba(255, 255, 255, 51); border-radius: 10px;"
        "font-size: 16px; padding: 8px;"));
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(25, 16, 25, 16);
    box->addWidget(_field);
    box->addStretch();
    column->addWidget(scrolling(holder), 1);
    setUp(content, QMargins(10, 24, 10, 0));
    _field->editor()->setFocus(Qt::OtherFocusReason);
}

void QuizFillCard::confirm() {
    const QString answer = _field->text();
    if (answer.isEmpty()) {
        CardSideEffects::toast(QStringLiteral("请填写内容"));
        return;
    }
    models::NextQuizData data;
    data.nodeId = _message.info.nodeId;
    data.dimId = _message.info.dimId;
    data.score = 0;
    data.index = 0;
    data.text = answer;
    _field->setText(QString());
    if (_onSubmit) _onSubmit(answer, data);
}

}  // namespace chat
