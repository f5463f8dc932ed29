#pragma once

#include <optional>

#include "framework/platform/modal_layer_dialog.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace framework {
class TextEditingController;
}

namespace client {

// The question before a navigation entry is issued to every member of a group: the SMS choice
// ("不发送" 0 or "发送" 1, into `smsChoice`), the validity in minutes on the host's
// `aliveTime` (empty: no limit) and "取消", "下发单次任务" (1) or "下发常驻任务" (2). An issue
// button with a validity that is no whole number of minutes, or a negative one, only shows
// "请输入正确的有效时间"; otherwise the dialog closes at once with `issued()` set. As a layer of
// a shown window a press beside it leaves it open with its input. UI thread.
class BatchIssueDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    struct Issue {
        qint64 taskExecuteType;  // 1 single, 2 resident
        qint64 aliveTime;        // ms, 0 without limit
        qint64 pushWithMsg;
    };

    // Empties `aliveTime` and sets the SMS choice to 0.
    BatchIssueDialog(framework::TextEditingController* aliveTime, qint64* smsChoice,
                     QWidget* parent = nullptr);

    std::optional<Issue> issued() const { return _issued; }
    QPushButton* singleButton() const { return _single; }
    QPushButton* residentButton() const { return _resident; }
    QPushButton* cancelButton() const { return _cancel; }
    QLineEdit* aliveTimeEdit() const { return _edit; }
    QButtonGroup* smsButtons() const { return _sms; }

protected:
    void pressedOutside() override {}

private:
    void issue(qint64 taskExecuteType);

    framework::TextEditingController* _aliveTime;
    qint64* _smsChoice;
    std::optional<Issue> _issued;
    QButtonGroup* _sms;
    QLineEdit* _edit;
    QPushButton* _cancel;
    QPushButton* _single;
    QPushButton* _resident;
};

}  // namespace client
