#include "framework/components/nav_content_item_card.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/components/card_footer_strip.h"
#include "framework/models/user/user_task.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/relative_time.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/time_ago_widget.h"

namespace framework {

namespace {

// The title and tags, scrolled sideways when they do not fit.
QScrollArea* sidewaysScroller(QWidget* content) {
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: transparent; }"));
    scroll->setWidget(content);
    scroll->setFixedHeight(content->sizeHint().height());
    return scroll;
}

QWidget* footerBlank() {
    auto* blank = new QWidget();
    blank->setFixedSize(1, 48);
    return blank;
}

}  // namespace

QWidget* contentCardTag(const QString& text, QList<QLabel*>* labels, QColor fill,
                        QColor textColor) {
    const KitColors& k = AppTheme::tokens().kit;
    auto* label = new QLabel(text);
    label->setStyleSheet(
        QStringLiteral("font-size: 12px; color: %1;")
            .arg((textColor.isValid() ? textColor : colorWithOpacity(k.black, 0.38))
                     .name(QColor::HexArgb)));
    if (labels) labels->append(label);
    return new TagContainer(label, {.color = fill, .maxRadius = true});
}

QPushButton* contentCardButton(const QString& text, const QColor& textColor) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* button = new QPushButton(text);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                       "border-radius: %3px; min-height: 36px; padding: 0 14px; }")
            .arg(t.kit.white.name(),
                 (textColor.isValid() ? textColor : t.primaryColor).name(QColor::HexArgb))
            .arg(t.elevatedButtonRadius));
    return button;
}

NavContentItemCard::NavContentItemCard(NavContentNodeData data, NavContentItemCardOptions o,
                                       QWidget* parent)
    : CommonContainer(
          new QWidget(), o.width,
          {.bgColor = o.bgColor, .margin = o.margin, .noBorder = true, .padding = 0, .radius = 15},
          parent) {
    TimeAgoWidget::registerMessages();
    const KitColors& k = AppTheme::tokens().kit;
    auto* column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(15, 15, 15, 0);
    header->setSpacing(10);
    // The asset shows only without a picture: the placeholder a picture that fails to load shows.
    header->addWidget(new CommonImageView(data.img, CommonImageView::fallbackAsset, std::nullopt,
                                          48, 48, 24, BoxFit::fill));
    auto* texts = new QWidget();
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(4);
    _title = new ElidedLabel(data.text, 1);
    _title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    textColumn->addWidget(_title);
    auto* tagRow = new QHBoxLayout();
    tagRow->setSpacing(0);
    tagRow->addWidget(contentCardTag(UserTask::typeNameOf(data.contentType.value_or(1)), &_tags));
    tagRow->addWidget(
        contentCardTag(data.minutes.value_or(QString()) + QStringLiteral("分钟"), &_tags));
    tagRow->addStretch(1);
    textColumn->addLayout(tagRow);
    header->addWidget(sidewaysScroller(texts), 1);
    column->addLayout(header);

    if (o.hideFooter) {
        column->addSpacing(15);
        return;
    }
    column->addSpacing(20);
    auto* strip = new CardFooterStrip(230, 15);
    _footer = strip;
    const bool done = !o.records.isEmpty();
    _lastDone = new ElidedLabel(
        done ? RelativeTime::format(QDateTime::fromMSecsSinceEpoch(o.records.first().createTime),
                                    QString::fromLatin1(TimeAgoWidget::locale))
             : QStringLiteral("未完成"),
        1);
    _lastDone->setStyleSheet(
        QStringLiteral("font-size: 14px; color: %1;").arg((done ? k.green : k.grey).name()));
    strip->row()->addWidget(_lastDone, 1);
    if (o.onStart) {
        _start = contentCardButton(QStringLiteral("立即开始"), o.buttonTextColor);
        connect(_start, &QPushButton::clicked, this, [onStart = o.onStart, data] {
            onStart(int(data.tableType.value_or(15)), int(data.jsonId.value_or(0)),
                    int(data.contentType.value_or(11)), int(data.modeType));
        });
        strip->row()->addWidget(_start);
    } else {
        strip->row()->addWidget(footerBlank());
    }
    if (o.showButton) {
        _action = contentCardButton(o.buttonText, o.buttonTextColor);
        if (o.onTap) connect(_action, &QPushButton::clicked, this, o.onTap);
        strip->row()->addWidget(_action);
    } else {
        strip->row()->addWidget(footerBlank());
    }
    column->addWidget(strip);
}

}  // namespace framework
