#include "widgets/card/nav_item_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/platform/kit_icon.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "widgets/card/report_card_frame.h"

namespace widgets {

namespace {

const QColor kOrange(0xFF, 0x98, 0x00);

QLabel* navText(const QString& text, int pixelSize, const QColor& color, bool bold) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget* navTag(const QString& text) {
    framework::TagContainerOptions options;
    options.maxRadius = true;
    options.marginRight = 0;
    auto* label = navText(text, 12, QColor(0, 0, 0, 97), false);
    label->setObjectName(QStringLiteral("navTag"));
    auto* tag = new framework::TagContainer(label, options);
    tag->setContentsMargins(8, 0, 0, 0);
    return tag;
}

// The minutes as the entry gives them; an entry without them reads "??".
QString minutesOf(const models::BaseNavNodeData& data) {
    return data.minutes && !data.minutes->isEmpty() ? *data.minutes : QStringLiteral("??");
}

}  // namespace

double NavItemCard::starOpacity(qint64 stars) { return std::clamp(stars * 0.2, 0.0, 1.0); }

NavItemCard::NavItemCard(const models::BaseNavNodeData& data, std::function<void()> onTap,
                         NavItemCardOptions options, QWidget* parent)
    : QWidget(parent) {
    auto* picture =
        new framework::CommonImageView(data.img.value_or(QString()), std::nullopt, std::nullopt, 64,
                                       64, 32, framework::BoxFit::fill);
    const QString minutes = minutesOf(data) + QStringLiteral("分钟");
    build(picture, data.text, data.contentTypeLabel(), minutes, starOpacity(data.stars),
          QString::number(data.stars), minutes, std::move(onTap), options);
}

NavItemCard::NavItemCard(std::function<void()> onTap, NavItemCardOptions options, QWidget* parent)
    : QWidget(parent) {
    auto* picture = new QLabel;
    picture->setFixedSize(64, 64);
    picture->setPixmap(framework::kitIconPixmap(QStringLiteral("insert_drive_file"),
                                                QColor(0x9E, 0x9E, 0x9E, 125), 64));
    build(picture, QStringLiteral("???"), QStringLiteral("???"), QStringLiteral("??分钟"),
          125 / 255.0, QStringLiteral("?"), QStringLiteral("??分钟"), std::move(onTap), options);
}

void NavItemCard::build(QWidget* picture, const QString& title, const QString& typeTag,
                        const QString& minutes, double opacity, const QString& starText,
                        const QString& footer, std::function<void()> onTap,
                        const NavItemCardOptions& options) {
    _selected = options.selected;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(10, 20, 10, 0);
    row->setAlignment(Qt::AlignTop);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addSpacing(10);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    auto* name = navText(title, 14, Qt::black, true);
    name->setObjectName(QStringLiteral("navTitle"));
    column->addWidget(name);
    column->addSpacing(5);
    auto* tags = new QHBoxLayout;
    tags->addWidget(navTag(typeTag));
    tags->addWidget(navTag(minutes));
    tags->addStretch(1);
    column->addLayout(tags);
    auto* stars = new QHBoxLayout;
    auto* star = new QLabel;
    star->setObjectName(QStringLiteral("navStar"));
    QColor starColor = kOrange;
    starColor.setAlphaF(opacity);
    star->setPixmap(framework::kitIconPixmap(QStringLiteral("star_border"), starColor, 28));
    star->setProperty("opacity", opacity);
    stars->addWidget(star);
    stars->addSpacing(5);
    stars->addWidget(navText(starText, 18, Qt::gray, true));
    stars->addStretch(1);
    column->addLayout(stars);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(texts);
    scroll->viewport()->setAutoFillBackground(false);
    texts->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->setFixedHeight(texts->sizeHint().height() + 4);
    row->addWidget(scroll, 1);
    row->addSpacing(10);

    _action = ReportCardFrame::footerButton(options.buttonText);
    connect(_action, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    auto* frame = new ReportCardFrame(
        body, footer, {ReportCardFrame::spacer(10, 1), _action, ReportCardFrame::spacer(10, 1)},
        {options.width, options.margin, options.bgColor, options.selected, std::nullopt});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace widgets
