#pragma once

#include <QWidget>

#include "quintarel/widgets/setting/murn_config_form.h"

namespace quintarel {

// The "设置" tab of the Murn settings: the configuration form of the active Murn without a title
// bar ("助理不存在" alone without one, the progress indicator alone while loading). Its
// feedback is toasts on its own window; a confirmed deletion asks the host to close. UI thread.
class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPanel(MurnConfigServices services, AskNewWorkspace askNewWorkspace = {},
                           QWidget* parent = nullptr);

    MurnConfigForm* form() const { return _form; }

Q_SIGNALS:
    void closeRequested();

private:
    MurnConfigForm* _form;
};

}  // namespace quintarel
