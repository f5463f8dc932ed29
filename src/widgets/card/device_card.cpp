#include "widgets/card/device_card.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "widgets/charts/core/health_chart_card.h"
#include "widgets/device/device_views_logging.h"

namespace widgets {

namespace {

const QColor kDeviceCardGrey(0x9E, 0x9E, 0x9E);

// The card's foot: a light gradient from the main colour's tint to white, rounded below.
class DeviceCardFoot : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor(0xEC, 0xF3, 0xFF, 230));
        gradient.setColorAt(0.5, QColor(255, 255, 255, 230));
        gradient.setColorAt(1, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        const QRectF box = rect();
        QPainterPath shape;
        shape.moveTo(box.topLeft());
        shape.lineTo(box.topRight());
        shape.lineTo(box.right(), box.bottom() - 15);
        shape.arcTo(QRectF(box.right() - 30, box.bottom() - 30, 30, 30), 0, -90);
        shape.lineTo(box.left() + 15, box.bottom());
        shape.arcTo(QRectF(box.left(), box.bottom() - 30, 30, 30), 270, -90);
        shape.closeSubpath();
        p.drawPath(shape);
    }
};

QWidget* roundTag(const QString& text, const QColor& color) {
    framework::TagContainerOptions options;
    options.maxRadius = true;
    options.marginRight = 0;
    return new framework::TagContainer(chartText(text, 12, color), options);
}

}  // namespace

QString DeviceCard::typeIcon(qint64 type) {
    switch (type) {
        case 1:
            return QStringLiteral("circle_outlined");
        case 2:
            return QStringLiteral("watch_outlined");
        case 3:
            return QStringLiteral("looks");
        case 4:
            return QStringLiteral("phone_iphone");
        case 5:
            return QStringLiteral("android");
        default:
            return QStringLiteral("device_unknown");
    }
}

QString DeviceCard::cleanText(qint64 cleanStrategy) {
    if (cleanStrategy == 0) return QStringLiteral("手动清理");
    if (cleanStrategy == 1) return QStringLiteral("自动清理");
    return QStringLiteral("未知");
}

QColor DeviceCard::cleanColor(qint64 cleanStrategy) {
    if (cleanStrategy == 0) return kDeviceCardGrey;
    if (cleanStrategy == 1) return QColor(0xFF, 0x98, 0x00);
    return QColor(0xF4, 0x43, 0x36);
}

DeviceCard::DeviceCard(models::DeviceInfo device, std::function<void()> onDetail, bool selected,
                       QWidget* parent)
    : QWidget(parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 0, 0);
    header->setSpacing(0);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(0);
    auto* icon = new QLabel;
    icon->setPixmap(framework::kitIconPixmap(
        typeIcon(device.type),
        device.userId < 1 ? kDeviceCardGrey : framework::AppColors::mainColor(), 48,
        devicePixelRatioF()));
    icon->setFixedSize(48, 48);
    identity->addWidget(icon, 0, Qt::AlignHCenter);
    _id = chartText(QString::number(device.id), 12, cleanColor(device.cleanStrategy));
    identity->addWidget(_id, 0, Qt::AlignHCenter);
    identity->addStretch(1);
    header->addLayout(identity);
    header->addSpacing(10);

    auto* details = new QWidget;
    auto* detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(5);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    nameRow->addWidget(chartText(device.name, 14, Qt::black, true));
    if (!device.userName.isEmpty()) {
        framework::TagContainerOptions options;
        options.marginRight = 0;
        nameRow->addWidget(new framework::TagContainer(
            chartText(device.userName, 12, QColor(0x4C, 0xAF, 0x50)), options));
    }
    nameRow->addStretch(1);
    detailColumn->addLayout(nameRow);
    auto* tagRow = new QHBoxLayout;
    tagRow->setSpacing(8);
    tagRow->addSpacing(8);
    tagRow->addWidget(roundTag(cleanText(device.cleanStrategy), cleanColor(device.cleanStrategy)));
    tagRow->addWidget(
        roundTag(QStringLiteral("电量: %1%").arg(device.batteryLevel), QColor(0, 0, 0, 97)));
    tagRow->addStretch(1);
    detailColumn->addLayout(tagRow);
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // It shows no focus, and a long name scrolls by the mouse: no Tab stop between the buttons.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroller->setWidget(details);
    scroller->setFixedHeight(details->sizeHint().height() + 4);
    header->addWidget(scroller, 1);
    header->addSpacing(10);
    column->addLayout(header);

    auto* update = new QHBoxLayout;
    update->setContentsMargins(0, 6, 0, 6);
    update->addStretch(1);
    update->addWidget(chartText(QStringLiteral("更新时间: "), 12, kDeviceCardGrey));
    const QString reportText =
        device.reportTime == 0 ? QStringLiteral("无") : framework::formatTime(device.reportTime);
    _report = chartText(reportText, 12, device.reportColor(framework::Clock::nowMs()));
    update->addWidget(_report);
    update->addStretch(1);
    column->addLayout(update);

    auto* foot = new DeviceCardFoot;
    auto* bar = new QHBoxLayout(foot);
    bar->setContentsMargins(10, 4, 10, 4);
    bar->setSpacing(0);
    auto* remark = new framework::ElidedLabel(device.remark.value_or(QString()));
    QFont remarkFont = remark->font();
    remarkFont.setPixelSize(16);
    remark->setFont(remarkFont);
    QPalette palette = remark->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 138));
    remark->setPalette(palette);
    bar->addWidget(remark, 1);
    bar->addSpacing(10);
    if (device.type == 1 || device.type == 3) {
        _connect = new framework::TextElevatedButton(QStringLiteral("连接"), [] {
            qCDebug(lcDeviceViews) << "Bluetooth not supported by this device";
            framework::Application::eventBus().emit(
                framework::EventType::toast, QStringLiteral("请使用手机或安卓Pad连接该设备~"));
        });
        bar->addWidget(_connect);
    } else {
        auto* placeholder = new QWidget;
        placeholder->setFixedHeight(40);
        bar->addWidget(placeholder);
    }
    bar->addSpacing(10);
    _detail = new framework::TextElevatedButton(QStringLiteral("详情"), std::move(onDetail));
    bar->addWidget(_detail);
    column->addWidget(foot);

    framework::CommonContainerOptions options;
    options.margin = 0;
    options.padding = 0;
    options.radius = 15;
    options.leftBorder = 1;
    options.selected = selected;
    options.noBorder = !selected;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::CommonContainer(body, 0, options));
}

}  // namespace widgets
