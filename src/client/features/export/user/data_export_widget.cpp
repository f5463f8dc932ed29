#include "client/features/export/user/data_export_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "framework/widgets/containers.h"

namespace client {

namespace {

// The threshold at a slider position; exact at both ends.
double thresholdAt(int position) {
    return DataExportWidget::kMinimum + (DataExportWidget::kMaximum - DataExportWidget::kMinimum) *
                                            position / DataExportWidget::kDivisions;
}

}  // namespace

DataExportWidget::DataExportWidget(QWidget* parent) : QWidget(parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setAlignment(Qt::AlignCenter);
    auto* line = new QHBoxLayout;
    line->setAlignment(Qt::AlignCenter);
    line->addWidget(new QLabel(QStringLiteral("去掉完成度不足"), body));
    _percent = new QLabel(body);
    _percent->setFixedWidth(50);
    _percent->setAlignment(Qt::AlignCenter);
    _percent->setStyleSheet(QStringLiteral("color: red; font-size: 18px;"));
    line->addWidget(_percent);
    line->addWidget(new QLabel(QStringLiteral("的数据"), body));
    column->addLayout(line);
    _slider = new QSlider(Qt::Horizontal, body);
    _slider->setFixedWidth(250);
    _slider->setRange(0, kDivisions);
    _slider->setValue(
        int(std::lround((_threshold - kMinimum) * kDivisions / (kMaximum - kMinimum))));
    column->addWidget(_slider, 0, Qt::AlignCenter);

    framework::CommonContainerOptions options;
    options.height = 120;
    auto* box = new framework::CommonContainer(body, 400, options, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box, 0, Qt::AlignCenter);
    showThreshold(_threshold);

    connect(_slider, &QSlider::valueChanged, this, [this](int position) {
        _threshold = thresholdAt(position);
        showThreshold(_threshold);
        Q_EMIT thresholdChanged(int(std::trunc(_threshold)));
    });
}

void DataExportWidget::showThreshold(double threshold) {
    _percent->setText(QString::number(int(std::trunc(threshold))) + u'%');
}

}  // namespace client
