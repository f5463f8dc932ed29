#include "widgets/device/device_info_widget.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "widgets/charts/core/health_chart_card.h"
#include "widgets/device/device_views_logging.h"

namespace widgets {

namespace {

const QColor kInfoGrey(0x9E, 0x9E, 0x9E);

QColor resetColor(const models::DeviceInfo& device) {
    using Order = models::DeviceInfo::ResetOrder;
    const Order order = device.resetOrder();
    if (order == Order::never) return kInfoGrey;
    return order == Order::afterBinding ? QColor(0xF4, 0x43, 0x36) : QColor(0x4C, 0xAF, 0x50);
}

}  // namespace

DeviceInfoWidget::DeviceInfoWidget(models::DeviceInfo device, std::function<void()> onDetail,
                                   QWidget* parent)
    : QWidget(parent), _content(new QWidget) {
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const auto line = [&](const QString& text, QColor color = Qt::black, double size = 14) {
        QLabel* label = chartText(text, size, color);
        label->setWordWrap(true);
        column->addWidget(label);
    };
    line(QStringLiteral("ID: ") + QString::number(device.id));
    line(QStringLiteral("名称: ") + device.name);
    line(QStringLiteral("设备: ") + device.macName);
    line(QStringLiteral("地址: ") + device.macAddress);
    line(QStringLiteral("版本: ") + device.version.value_or(QStringLiteral("N/A")));
    line(QStringLiteral("状态: ") + QString::number(device.status));
    line(QStringLiteral("电量: ") + QString::number(device.batteryLevel) + QLatin1Char('%'));
    line(QStringLiteral("商户: ") + device.merchant);
    line(QStringLiteral("用户: ") + QString::number(device.userId));
    line(QStringLiteral("备注: ") + device.remark.value_or(QString()));
    line(QStringLiteral("上报时间: ") + framework::formatTime(device.reportTime));
    column->addSpacing(5);
    line(QStringLiteral("请遵循以下操作流程："), QColor(0x4C, 0xAF, 0x50, 200));
    line(QStringLiteral("1. 解除绑定：") + device.unbindTimeText(), kInfoGrey);
    line(QStringLiteral("2. 恢复出厂：") + device.resetTimeText(), resetColor(device));
    line(QStringLiteral("注：如果需要恢复出厂，请连接设备后，谨慎操作！"),
         QColor(0xF4, 0x43, 0x36, 200), 12);
    line(QStringLiteral("3. 绑定用户：") + device.bindTimeText(), kInfoGrey);
    QStringList logs;
    try {
        logs = device.logList();
    } catch (const std::exception& e) {
        qCDebug(lcDeviceViews) << "device logs (non-fatal):" << e.what();
    }
    for (const QString& log : std::as_const(logs)) line(log, kInfoGrey, 12);
    _detail = new framework::TextElevatedButton(QStringLiteral("详情"), std::move(onDetail));
    column->addSpacing(8);
    column->addWidget(_detail, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(_content);
    framework::CommonContainerOptions options;
    options.height = 300;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::CommonContainer(scroller, 400, options));
}

QStringList DeviceInfoWidget::lines() const {
    QStringList texts;
    for (const QLabel* label : _content->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts.append(label->text());
    return texts;
}

}  // namespace widgets
