#include "agent/dataset/card/dataset_card.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "framework/platform/elided_label.h"
#include "framework/widgets/text_avatar.h"

namespace agent {

DatasetCard::DatasetCard(models::StudioDataset dataset, std::function<void()> onTap,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("agentDatasetCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#agentDatasetCard{background:white;border:1px solid #E2E8F0;border-radius:12px;}"));
    auto* column = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new framework::TextAvatar(dataset.name, framework::Shape::Circular, {}, this));
    auto* names = new QVBoxLayout;
    auto* name = new framework::ElidedLabel(dataset.name, 1, this);
    name->setObjectName(QStringLiteral("datasetCardName"));
    name->setStyleSheet(QStringLiteral("font-weight:bold;"));
    names->addWidget(name);
    auto* code = new framework::ElidedLabel(dataset.code, 1, this);
    code->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    names->addWidget(code);
    head->addLayout(names, 1);
    column->addLayout(head);
    auto* band = new QHBoxLayout;
    auto* kind = new QLabel(dataset.typeLabel(), this);
    kind->setObjectName(QStringLiteral("datasetCardKind"));
    band->addWidget(kind, 1);
    auto* details = new QPushButton(QStringLiteral("详情"), this);
    details->setObjectName(QStringLiteral("datasetCardDetails"));
    connect(details, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    band->addWidget(details);
    column->addLayout(band);
}

}  // namespace agent
