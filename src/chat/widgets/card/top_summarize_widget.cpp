#include "chat/widgets/card/top_summarize_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "framework/platform/kit_icon.h"
#include "framework/widgets/common_image_view.h"

namespace chat {

namespace {

QString trimmedStart(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace()) ++at;
    return text.mid(at);
}

}  // namespace

TopSummarizeWidget::TopSummarizeWidget(const models::CategoryItemData& item, QWidget* parent)
    : QWidget(parent),
      _text(trimmedStart(item.text.value_or(QString()))),
      _value(trimmedStart(item.valueText())),
      _slide(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("cardCategory"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, _topMargin, 8, 8);

    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("summaryTile"));
    tile->setStyleSheet(QStringLiteral("#summaryTile { background: white; border-radius: 5px; }"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* iconBox = new QFrame;
    iconBox->setObjectName(QStringLiteral("summaryIcon"));
    iconBox->setStyleSheet(
        QStringLiteral("#summaryIcon { background: #e8f5e9; border-radius: 5px; }"));
    iconBox->setFixedSize(54, 54);
    auto* iconLayout = new QHBoxLayout(iconBox);
    iconLayout->setContentsMargins(5, 5, 5, 5);
    if (item.icon.isEmpty()) {
        auto* symbol = new QLabel;
        symbol->setPixmap(framework::kitIconPixmap(QStringLiteral("category"), Qt::darkGreen, 32));
        symbol->setAlignment(Qt::AlignCenter);
        iconLayout->addWidget(symbol);
    } else {
        iconLayout->addWidget(new framework::CommonImageView(item.icon, std::nullopt, std::nullopt,
                                                             44, 44, 0, framework::BoxFit::fill));
    }
    row->addWidget(iconBox);
    row->addSpacing(10);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 8, 0, 0);
    auto* text = new QLabel(_text);
    text->setObjectName(QStringLiteral("summaryText"));
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(QStringLiteral("color: rgba(0,0,0,138); font-size: 14px;"));
    auto* value = new QLabel(_value);
    value->setObjectName(QStringLiteral("summaryValue"));
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setStyleSheet(QStringLiteral("color: black; font-size: 16px; font-weight: 700;"));
    value->setMaximumHeight(value->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(text);
    column->addWidget(value);
    row->addLayout(column, 1);
    outer->addWidget(tile);

    _slide->setDuration(kSlideMs);
    _slide->setStartValue(0.0);
    _slide->setEndValue(1.0);
    connect(_slide, &QVariantAnimation::valueChanged, this, [this, outer](const QVariant& v) {
        _topMargin = qRound(kSlideFrom - kSlideFrom * v.toDouble());
        outer->setContentsMargins(8, _topMargin, 8, 8);
    });
    _slide->start();
}

}  // namespace chat
