#include "client/screen/user/data_export_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace client {

DataExportWidget::DataExportWidget(std::function<void(int)> onThresholdChanged, QWidget* parent)
    : QWidget(parent), _slider(new QSlider(Qt::Horizontal, this)), _value(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("去掉完成度不足"), this));
    line->addWidget(_value);
    line->addWidget(new QLabel(QStringLiteral("的数据"), this));
    line->addStretch(1);
    column->addLayout(line);
    _slider->setRange(5, 99);
    _slider->setValue(50);
    _slider->setMinimumWidth(360);
    column->addWidget(_slider);
    _value->setText(QStringLiteral("50%"));
    connect(_slider, &QSlider::valueChanged, this,
            [this, onThresholdChanged = std::move(onThresholdChanged)](int value) {
                _value->setText(QString::number(value) + u'%');
                if (onThresholdChanged) onThresholdChanged(value);
            });
}

}  // namespace client
