#include "client/features/subject/psy_review_widget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/platform/router.h"
#include "framework/widgets/page_app_bar.h"
#include "models/report/user_report.h"

namespace client {

PsyReviewWidget::PsyReviewWidget(const QVariant& report, PsyReportServices services,
                                 QWidget* parent)
    : QWidget(parent) {
    const bool isReport = report.metaType() == QMetaType::fromType<models::UserReport>();
    const std::optional<models::UserReport> stored =
        isReport ? std::optional(report.value<models::UserReport>()) : std::nullopt;
    _appBar = new framework::PageAppBar(stored ? stored->text : QStringLiteral("报告查看"));
    _appBar->showBackWhenPoppable();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_appBar);
    if (!stored) {
        auto* broken = new QLabel(QStringLiteral("数据异常,无法查看"), this);
        broken->setAlignment(Qt::AlignCenter);
        column->addWidget(broken, 1);
        return;
    }
    _report = new PsyReportWidget({.report = stored,
                                   .onConfirm =
                                       [this] {
                                           framework::Router* router = framework::Router::of(this);
                                           if (router && router->canPop()) router->pop();
                                       }},
                                  std::move(services), this);
    column->addWidget(_report, 1);
}

QString PsyReviewWidget::title() const { return _appBar->title()->text(); }

}  // namespace client
