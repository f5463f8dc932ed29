#include "client/features/common/subject_simply.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/data/stores/research_store.h"
#include "framework/platform/deployment_settings.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"

namespace client {

namespace {

QWidget* greyTag(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
    return new framework::TagContainer(label, {.marginRight = 5, .radius = 10}, parent);
}

}  // namespace

QWidget* subjectLogo(double radius, QWidget* parent) {
    const QString host = framework::DeploymentSettings::value(
        QStringLiteral("file_host_url"), QStringLiteral("http://127.0.0.1:8080"));
    return new framework::CommonImageView(host + QStringLiteral("/public/logo.svg"),
                                          framework::CommonImageView::fallbackAsset, std::nullopt,
                                          48, 48, radius, framework::BoxFit::fill, parent);
}

SubjectSimply::SubjectSimply(std::shared_ptr<ResearchStore> store, QWidget* parent)
    : QWidget(parent) {
    const auto& subject = store->userSubject();
    if (!subject) return;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addWidget(subjectLogo(24, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    auto* name = new QLabel(
        subject->name + u' ' + QString::number(subject->age) + QStringLiteral("岁"), this);
    name->setObjectName(QStringLiteral("name"));
    name->setStyleSheet(QStringLiteral("color: black; font-size: 14px;"));
    first->addWidget(name);
    const bool female = subject->gender == 2;
    auto* badge = new QLabel(female ? QStringLiteral("♀") : QStringLiteral("♂"), this);
    badge->setObjectName(QStringLiteral("gender"));
    badge->setStyleSheet(
        QStringLiteral("color: white; border-radius: 4px; padding: 0 4px; background: %1;")
            .arg(female ? QStringLiteral("rgba(255, 105, 180, 178)") : QStringLiteral("#2196F3")));
    first->addWidget(badge);
    first->addStretch(1);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(0);
    second->addWidget(greyTag(QString::number(subject->userId), this));
    second->addWidget(greyTag(subject->subjectNumStr(), this));
    second->addStretch(1);
    column->addLayout(second);
    row->addLayout(column, 1);
}

}  // namespace client
