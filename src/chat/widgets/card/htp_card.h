#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "models/messages/dataflow_messages.h"
#include "models/report/user_report.h"

namespace models {
class UserApi;
}

namespace chat {

// An edit of a drawing-test report as its editor hands it back.
struct HtpSimpleReport {
    qint64 id = -1;
    models::HtpReport report;
    models::ReportExtend extend;
    qint64 timestamp = -1;
};

// What the drawing-test report editor is built with. The editor offers "重新生成" when
// `onRegenerate` is set (with the current feature text when not empty) and "下一步" when
// `onNext` is; after an edit it awaits `onEdited`, toasting "已保存" on success and the error
// otherwise.
struct HtpEditorArgs {
    qint64 reportId = -1;
    models::HtpReport report;
    models::ReportExtend extend;
    QString kvs;
    qint64 timestamp = -1;
    std::function<void(const QString& feature)> onRegenerate;
    std::function<QCoro::Task<>(HtpSimpleReport)> onEdited;
    std::function<void()> onNext;
};
using HtpEditorFactory = std::function<QWidget*(HtpEditorArgs)>;

// A house-tree-person drawing report inside the conversation (data visual type 101 or 103):
// after its first frame the message's "content" is read as a user report and its "contents" as
// the drawing report; until both decode it shows "报告生成中...", then the report editor.
// Edits of this report are saved with "/user/updateHtpReport" ({"id", "message": the report
// text, "extend" and "contents" as JSON texts, "type"}); the returned task fails with the API's
// error. Edits of another report are dropped. UI thread only.
class HtpCard : public QWidget {
    Q_OBJECT
public:
    HtpCard(models::DataVisualMessage message, std::function<void()> onNext,
            std::function<void(const QString&)> onRegenerate, HtpEditorFactory editor = {},
            std::shared_ptr<models::UserApi> api = {}, QWidget* parent = nullptr);

    const std::optional<models::UserReport>& userReport() const { return _userReport; }
    const std::optional<models::HtpReport>& htpReport() const { return _htpReport; }
    QWidget* editor() const { return _editor; }
    bool isPreparing() const { return _editor == nullptr; }

    // What the editor calls after an edit.
    QCoro::Task<> onEdited(HtpSimpleReport edited);
    // The read-only view the card shows until the editor of the report widgets exists.
    static HtpEditorFactory readOnlyView();

private:
    void decode();

    models::DataVisualMessage _message;
    std::function<void()> _onNext;
    std::function<void(const QString&)> _onRegenerate;
    HtpEditorFactory _editorFactory;
    std::shared_ptr<models::UserApi> _api;
    std::optional<models::UserReport> _userReport;
    std::optional<models::HtpReport> _htpReport;
    models::ReportExtend _extend;
    QWidget* _body = nullptr;
    QWidget* _editor = nullptr;
};

}  // namespace chat
