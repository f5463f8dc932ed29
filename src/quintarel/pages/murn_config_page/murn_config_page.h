#pragma once

#include <QWidget>

#include "quintarel/widgets/setting/murn_config_form.h"

class QLabel;

namespace quintarel {

// The configuration page of the Murn `murnId`: a title bar with the Murn's icon and its name
// followed by " · 配置" ("助理配置" while the Murn is not in the store) over the configuration
// form. Saves report through the app toast; a confirmed deletion pops the page. UI thread.
class MurnConfigPage : public QWidget {
    Q_OBJECT
public:
    MurnConfigPage(qint64 murnId, MurnConfigServices services, AskNewWorkspace askNewWorkspace = {},
                   QWidget* parent = nullptr);

    qint64 murnId() const { return _murnId; }
    MurnConfigForm* form() const { return _form; }
    QString title() const;

private:
    void updateTitle();

    qint64 _murnId;
    MurnConfigForm* _form;
    QLabel* _icon;
    QLabel* _title;
};

}  // namespace quintarel
