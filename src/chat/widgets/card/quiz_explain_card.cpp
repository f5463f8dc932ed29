#include "chat/widgets/card/quiz_explain_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/percent_ring.h"

namespace chat {

namespace {

QLabel* label(const QString& text, int size, const QString& css, bool bold = false) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(size);
    if (bold) f.setWeight(QFont::Bold);
    l->setFont(f);
    l->setStyleSheet(css);
    return l;
}

}  // namespace

QuizExplainIndicatorWidget::QuizExplainIndicatorWidget(models::QuizExplainItemData item,
                                                       bool single, QWidget* parent)
    : QWidget(parent), _radius(single ? 80 : 36) {
    const bool original = framework::Config::appId == 101 || framework::Config::appId == 301;
    _shown = original ? item.original : item.score;
    const qint64 total = original ? item.originalTotal : 100;
    _target = std::clamp(double(_shown) / double(total > 0 ? total : 100), 0.0, 1.0);

    setObjectName(QStringLiteral("dimensionCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dimensionCard { background: white; border-radius: 16px; }"));
    setContentsMargins(4, 8, 4, 8);

    _ring = new framework::PercentRing(_radius, _radius / 6);
    _ring->setColors(QColor::fromRgba(0xFFF5F5F5), framework::AppColors::mainColor());
    const double fontSize = single ? 36 : 18;
    auto* centre = new QWidget(_ring);
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    centreColumn->addStretch();
    centreColumn->addWidget(
        label(shownScore(), int(fontSize),
              QStringLiteral("color: %1;").arg(framework::AppColors::mainColor().name()), true),
        0, Qt::AlignHCenter);
    centreColumn->addWidget(
        label(QStringLiteral("分"), int(fontSize * 0.55), QStringLiteral("color: grey;")), 0,
        Qt::AlignHCenter);
    centreColumn->addStretch();
    auto* ringBox = new QGridLayout(_ring);
    ringBox->setContentsMargins(0, 0, 0, 0);
    ringBox->addWidget(centre, 0, 0, Qt::AlignCenter);

    QLabel* title = label(item.text.trimmed(), single ? 20 : 18,
                          QStringLiteral("color: rgba(0, 0, 0, 222);"), true);
    QLabel* explain =
        label(item.explain.trimmed(), single ? 15 : 14,
              QStringLiteral("color: #333333; background: #F8F9FA; border-radius: %1px; "
                             "padding: %2px;")
                  .arg(single ? 12 : 8)
                  .arg(single ? 16 : 10));
    auto* padding = new QVBoxLayout(this);
    padding->setContentsMargins(16, 16, 16, 16);
    if (single) {
        title->setAlignment(Qt::AlignHCenter);
        padding->addWidget(title);
        padding->addSpacing(24);
        padding->addWidget(_ring, 0, Qt::AlignHCenter);
        padding->addSpacing(24);
        padding->addWidget(explain);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(_ring, 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->setSpacing(8);
        text->addWidget(title);
        text->addWidget(explain);
        row->addLayout(text, 1);
        padding->addLayout(row);
    }

    _fill = new QVariantAnimation(this);
    _fill->setStartValue(0.0);
    _fill->setEndValue(_target);
    _fill->setDuration(1000);
    connect(_fill, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _ring->setPercent(v.toDouble()); });
    _fill->start();
}

QString QuizExplainIndicatorWidget::shownScore() const { return QString::number(_shown); }

QuizExplainCard::QuizExplainCard(models::QuizExplainMessage message, std::function<void()> onNext,
                                 QWidget* parent)
    : QWidget(parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 20);
    const bool single = message.dims.size() == 1;
    for (const models::QuizExplainItemData& item : message.dims) {
        auto* indicator = new QuizExplainIndicatorWidget(item, single, content);
        column->addWidget(indicator);
        _indicators.append(indicator);
    }
    column->addSpacing(26);
    QString text = QStringLiteral("确定");
    if (!message.options.isEmpty() && message.options.first().text &&
        !message.options.first().text->isEmpty()) {
        text = *message.options.first().text;
    }
    _bar = new CardActionBar({CardActionSpec::continueAction(std::move(onNext), text)}, {});
    column->addWidget(_bar);
    column->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

}  // namespace chat
