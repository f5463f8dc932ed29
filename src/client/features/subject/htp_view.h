#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "models/report/user_report.h"
#include "models/research/user_subject.h"
#include "widgets/visual/htp_simple_report.h"

class QPushButton;
class QVBoxLayout;

namespace framework {
class AppApi;
}

namespace models {
class UserApi;
}

namespace client {

class ResearchApi;
class ResearchStore;

// The basic-information entries of a drawing report's kvs text brought in line with `subject`:
// "htpUserName", "htpUserAge" and "htpUserGender" get the subject's name, age and gender ("男"
// for 1, "女" for 2, "" otherwise); missing ones are inserted at the front, name first. An
// absent or empty text, or one that is no list of category items, stays as it is.
std::optional<QString> refreshHtpBasicInfo(const std::optional<QString>& kvs,
                                           const models::UserSubject& subject);

// One house-tree-person drawing report of the current research subject, in the report editor;
// each accepted correction is saved to the server (the editor shows "已保存" only when the save
// succeeded). "下载pdf" opens the print preview once the report and its parts are loaded. The
// basic information is refreshed only when the current subject's account is the report's user.
// Without a current subject, or for a report that cannot be read, the page shows "暂无数据".
// UI thread.
class HtpView : public QWidget {
    Q_OBJECT
public:
    HtpView(qint64 dataId, std::shared_ptr<models::UserApi> userApi,
            std::shared_ptr<framework::AppApi> appApi, std::shared_ptr<ResearchStore> researchStore,
            std::shared_ptr<ResearchApi> researchApi, QWidget* parent = nullptr);

    const std::optional<models::UserReport>& report() const { return _report; }
    QPushButton* pdfButton() const { return _pdf; }
    // What "下载pdf" prints: the loaded report with every saved correction.
    const std::optional<models::HtpReport>& printedReport() const { return _htp; }
    // Saves one correction, which the printout then shows; throws when the save fails (the
    // printout keeps what was saved before). Nothing for another report's id.
    QCoro::Task<> onEdited(widgets::HtpSimpleReport edited);

private:
    QCoro::Task<> load();
    void showReport(models::UserReport report);

    qint64 _dataId;
    std::shared_ptr<models::UserApi> _userApi;
    std::shared_ptr<framework::AppApi> _appApi;
    std::shared_ptr<ResearchStore> _researchStore;
    std::shared_ptr<ResearchApi> _researchApi;
    std::optional<models::UserReport> _report;
    std::optional<models::HtpReport> _htp;
    std::optional<models::ReportExtend> _extend;
    QVBoxLayout* _body;
    QPushButton* _pdf;
};

}  // namespace client
