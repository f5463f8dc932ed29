#pragma once

#include <QVariant>
#include <QWidget>

#include "client/features/subject/psy_report/psy_report_widget.h"

namespace framework {
class PageAppBar;
}

namespace client {

// The review page of a stored physiological report or a local recording: the report of the
// route's extra object, a UserReport whose contents name the session folder, in review mode
// (no "结束"; its confirmation pops the page). Anything else shows "数据异常,无法查看" under
// the title "报告查看". UI thread.
class PsyReviewWidget : public QWidget {
    Q_OBJECT
public:
    PsyReviewWidget(const QVariant& report, PsyReportServices services, QWidget* parent = nullptr);

    QString title() const;
    // None when the extra object is no report.
    PsyReportWidget* report() const { return _report; }

private:
    framework::PageAppBar* _appBar = nullptr;
    PsyReportWidget* _report = nullptr;
};

}  // namespace client
