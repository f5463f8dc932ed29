#pragma once

#include <QFrame>
#include <functional>

#include "framework/models/user/user_info.h"

class QCheckBox;

namespace widgets {

// One account of the administration list: logo, nickname in its status colour, invitation code,
// type and phone tags, the status tag, registration and login times and "详情" (outside batch
// mode). A disabled account (status 2) is drawn faded. In batch mode a tap or the check box
// toggles the selection.
class ExpertCard : public QFrame {
    Q_OBJECT

public:
    ExpertCard(framework::UserInfo user, std::function<void()> onDetail, bool batchMode,
               bool selected, std::function<void(bool)> onSelect, QWidget* parent = nullptr);

    // The account type of a super administrator.
    static constexpr qint64 superAdministratorType = 1000;

    // The labels of an account type and status; "未知" for codes without one.
    static QString typeLabel(qint64 type);
    static QString statusLabel(qint64 status);

    const framework::UserInfo& user() const { return _user; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    framework::UserInfo _user;
    bool _batchMode;
    bool _selected;
    std::function<void(bool)> _onSelect;
};

}  // namespace widgets
