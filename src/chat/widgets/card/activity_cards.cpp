#include "chat/widgets/card/activity_cards.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/constants/app_colors.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"

namespace chat {

namespace {

QLabel* blackText(const QString& text, int size) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(size);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: black;"));
    return label;
}

QString tileStyle(bool selected) {
    return selected ? QStringLiteral(
                          "QFrame#activityTile { background: white; border: 2px solid %1;"
                          " border-radius: 30px; }")
                          .arg(framework::AppColors::mainColor().name())
                    : QStringLiteral(
                          "QFrame#activityTile { background: white; border: 1px solid "
                          "#E0E0E0; border-radius: 30px; }");
}

}  // namespace

ActivitiesCard::ActivitiesCard(models::ActivitiesMessage message, Confirm onConfirm,
                               QWidget* parent)
    : QWidget(parent), _message(std::move(message)), _onConfirm(std::move(onConfirm)) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 25, 16, 20);
    column->setSpacing(0);
    column->addWidget(blackText(_message.text, 20));
    column->addSpacing(20);
    for (const auto& option : _message.options) {
        auto* tile = new QFrame;
        tile->setObjectName(QStringLiteral("activityTile"));
        tile->setCursor(Qt::PointingHandCursor);
        tile->installEventFilter(this);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(16, 10, 16, 10);
        row->addWidget(new framework::CommonImageView(option.icon, std::nullopt, std::nullopt, 40,
                                                      40, 0, framework::BoxFit::fill));
        row->addSpacing(10);
        auto* label = blackText(option.text.value_or(QString()), 20);
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 4);
        row->addWidget(label, 1);
        column->addWidget(tile);
        column->addSpacing(8);
        _tiles.append(tile);
    }
    column->addStretch();
    scroll->setWidget(content);
    _bar = new CardActionBar({CardActionSpec::continueAction(
                                 [this] {
                                     if (!_selected) {
                                         CardSideEffects::toast(QStringLiteral("请选择一个选项"));
                                         return;
                                     }
                                     if (_onConfirm) {
                                         _onConfirm(QStringLiteral("trigger_next"),
                                                    {_message.options[*_selected]});
                                     }
                                 },
                                 QStringLiteral("下一步"))},
                             {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, scroll, _bar,
                                         {.bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
    showSelection();
}

bool ActivitiesCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto index = _tiles.indexOf(static_cast<QWidget*>(watched));
        if (index >= 0) {
            select(int(index));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ActivitiesCard::select(int index) {
    if (index < 0 || index >= _tiles.size()) return;
    _selected = index;
    showSelection();
}

void ActivitiesCard::showSelection() {
    for (int i = 0; i < _tiles.size(); ++i) _tiles[i]->setStyleSheet(tileStyle(_selected == i));
}

ActivityCreateCard::ActivityCreateCard(models::ActivityCreateMessage message, Pressed onPressed,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 25, 0, 20);
    column->setSpacing(0);
    auto* explain = blackText(message.info.explain.value_or(QString()), 20);
    explain->setAlignment(Qt::AlignCenter);
    column->addWidget(new framework::CommonContainer(explain, 0, {.margin = 8, .radius = 20}));
    column->addSpacing(24);
    const QList<CardActionSpec> actions = optionContinueActions(message.options, onPressed);
    if (!actions.isEmpty()) {
        _bar = new CardActionBar(actions, {.padding = QMargins(16, 0, 16, 0)});
        column->addWidget(_bar);
    }
    column->addStretch();
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

}  // namespace chat
