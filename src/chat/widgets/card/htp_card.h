#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "models/messages/dataflow_messages.h"
#include "models/report/user_report.h"
#include "widgets/visual/htp_editor.h"

namespace models {
class UserApi;
}

namespace chat {

// Builds the report editor from what the card decoded.
using HtpEditorFactory = std::function<QWidget*(widgets::HtpEditorInputs)>;

// A house-tree-person drawing report inside the conversation (data visual type 101 or 103):
// after its first frame the message's "content" is read as a user report and its "contents" as
// the drawing report; until both decode it shows "报告生成中...", then the report editor, which
// offers "重新生成" (with the current feature text) and "下一步" when the card has them.
// Edits of this report are saved with "/user/updateHtpReport" ({"id", "message": the report
// text, "extend" and "contents" as JSON texts, "type"}); the returned task fails with the API's
// error, and fails without `api`. Edits of another report are dropped. UI thread only.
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
    QCoro::Task<> onEdited(widgets::HtpSimpleReport edited);
    // The drawing-report editor, showing the drawing when `files` is given.
    static HtpEditorFactory defaultEditor(std::shared_ptr<framework::AppApi> files);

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
