#include "client/features/common/hospital_record_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/widgets/containers.h"

namespace client {

namespace {

QString rgba(const QColor& color, double alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha);
}

}  // namespace

HospitalRecordCard::HospitalRecordCard(QWidget* content, QColor tagColor, QString tagLabel,
                                       QString date, QString title,
                                       HospitalRecordCardOptions options, QWidget* parent)
    : QWidget(parent),
      _onTap(std::move(options.onTap)),
      _tag(new QLabel(std::move(tagLabel))),
      _title(new framework::ElidedLabel(std::move(title), 1)),
      _date(new QLabel(std::move(date))) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    _tag->setObjectName(QStringLiteral("recordTag"));
    _tag->setStyleSheet(QStringLiteral("QLabel#recordTag { color: %1; background: %2; border: 1px "
                                       "solid %3; border-radius: 4px; padding: 1px 6px; "
                                       "font-size: 12px; }")
                            .arg(tagColor.name(), rgba(tagColor, 0.1), rgba(tagColor, 0.5)));
    const QColor titleColor = options.titleColor.isValid() ? options.titleColor : Qt::black;
    _title->setObjectName(QStringLiteral("recordTitle"));
    _title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(titleColor.name()));
    _date->setObjectName(QStringLiteral("recordDate"));
    _date->setStyleSheet(QStringLiteral("color: grey; font-size: 14px;"));
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(_tag);
    header->addWidget(_title, 1);
    header->addWidget(_date);
    column->addLayout(header);

    if (content) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: #eeeeee;"));
        column->addWidget(divider);
        auto* body = new QHBoxLayout;
        body->addWidget(content, 1);
        if (options.onDetail) {
            _detail = new QPushButton(QStringLiteral("详情"));
            _detail->setObjectName(QStringLiteral("recordDetail"));
            _detail->setMinimumSize(60, 30);
            _detail->setStyleSheet(QStringLiteral("font-size: 12px;"));
            connect(_detail, &QPushButton::clicked, this,
                    [onDetail = std::move(options.onDetail)] { onDetail(); });
            body->addWidget(_detail, 0, Qt::AlignTop);
        }
        column->addLayout(body);
    }

    framework::CommonContainerOptions look;
    look.margin = 2;
    look.padding = 8;
    auto* container = new framework::CommonContainer(inner, -1, look);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(container);
}

void HospitalRecordCard::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && _onTap &&
        rect().contains(event->position().toPoint())) {
        _onTap();
    }
}

}  // namespace client
