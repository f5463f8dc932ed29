#include "widgets/common/quiz_details_widget.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "models/api/user_api.h"
#include "widgets/common/quiz_answers.h"

namespace widgets {

namespace {

constexpr qint64 kFreeText = 213;
const QColor kGreyText(0, 0, 0, 138);  // 54 % black
const QColor kGreen(0x4C, 0xAF, 0x50);

QLabel* quizLabel(const QString& text, const QColor& color, bool bold = false) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(16);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QuizDetailsWidget::QuizDetailsWidget(std::shared_ptr<models::UserApi> api, qint64 quizId,
                                     qint64 jsonId, QWidget* parent)
    : QWidget(parent), _api(std::move(api)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("quizDetailsCard"));
    card->setStyleSheet(
        QStringLiteral("#quizDetailsCard { background: white; border-radius: 8px; }"));
    _column = new QVBoxLayout(card);
    _column->setContentsMargins(16, 16, 16, 16);
    _column->setAlignment(Qt::AlignTop);
    auto* time = quizLabel(QStringLiteral("提交时间："), kGreyText);
    time->setObjectName(QStringLiteral("quizSubmitTime"));
    _column->addWidget(time);
    _column->addSpacing(16);
    scroll->setWidget(card);
    outer->addWidget(scroll);

    QTimer::singleShot(0, this, [this, quizId, jsonId] {
        framework::bindTo(
            this, _api->queryUserQuizDataDetails(quizId, jsonId, framework::Config::productLine),
            [this](models::UserQuizDataDetails details) { showDetails(std::move(details)); },
            QStringLiteral("questionnaire details"));
    });
}

QuizDetailsWidget::~QuizDetailsWidget() {
    framework::Application::eventBus().emit(framework::EventType::needRefreshTask, QString());
}

void QuizDetailsWidget::showDetails(models::UserQuizDataDetails details) {
    _answers = QuizAnswers::answersOf(details.quiz.scores);
    _details = std::move(details);
    findChild<QLabel*>(QStringLiteral("quizSubmitTime"))
        ->setText(QStringLiteral("提交时间：") + framework::formatTime(_details->quiz.createTime));
    for (int i = 0; i < _details->questionList.size(); ++i) {
        QWidget* question = buildQuestion(i + 1, _details->questionList[i]);
        _column->addWidget(question);
        question->show();
    }
}

QWidget* QuizDetailsWidget::buildQuestion(int number, const models::QuizQuestionData& question) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("quizQuestion_%1").arg(question.nodeId));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title =
        quizLabel(QString::number(number) + QStringLiteral(". ") + question.text, Qt::black, true);
    title->setContentsMargins(8, 0, 0, 0);
    layout->addWidget(title);
    layout->addSpacing(16);

    const std::optional<models::NextQuizData> answer =
        _answers.contains(question.nodeId) ? std::optional(_answers.value(question.nodeId))
                                           : std::nullopt;
    const QStringList chosen = QuizAnswers::chosenLetters(question, answer);
    const QList<models::ChoiceItemData> options = QuizAnswers::optionsOf(question);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString letter = QuizAnswers::letterOf(i);
        const bool isChosen = chosen.contains(letter);
        auto* row = new QWidget;
        row->setObjectName(isChosen ? QStringLiteral("optionChosen") : QStringLiteral("option"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* mark = new QLabel;
        mark->setFixedSize(24, 24);
        mark->setAlignment(Qt::AlignCenter);
        mark->setStyleSheet(isChosen ? QStringLiteral("background: #C8E6C9; border: 1px solid "
                                                      "#4CAF50; border-radius: 4px;")
                                     : QStringLiteral("background: #F5F5F5; border: 1px solid "
                                                      "#9E9E9E; border-radius: 4px;"));
        if (isChosen) {
            mark->setPixmap(framework::kitIconPixmap(QStringLiteral("check_circle"), kGreen, 16));
        }
        line->addWidget(mark);
        line->addSpacing(12);
        line->addWidget(quizLabel(letter + QStringLiteral(". ") + options[i].text,
                                  isChosen ? QColor(Qt::black) : kGreyText),
                        1);
        layout->addWidget(row);
    }
    if (question.nodeType == kFreeText) {
        auto* frame = new QFrame;
        frame->setObjectName(QStringLiteral("quizFreeText"));
        frame->setStyleSheet(QStringLiteral(
            "#quizFreeText { border: 1px solid rgba(158, 158, 158, 100); border-radius: 8px; }"));
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(12, 12, 12, 12);
        inner->addSpacing(10);
        auto* typed = quizLabel(answer && answer->text ? *answer->text : QString(), kGreen);
        typed->setObjectName(QStringLiteral("quizTypedAnswer"));
        typed->setContentsMargins(8, 0, 0, 0);
        inner->addWidget(typed);
        layout->addWidget(frame);
    } else {
        layout->addSpacing(16);
    }
    layout->addSpacing(16);
    return box;
}

}  // namespace widgets
