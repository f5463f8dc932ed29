#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/features/device/device_bind_dialog.h"
#include "framework/models/page_result.h"
#include "models/devices/device_info.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace framework {
class AppStore;
class AuthStore;
class FormBuilder;
class MasonryGrid;
class Paginator;
}  // namespace framework

namespace models {
class DeviceApi;
class SubjectApi;
}  // namespace models

namespace client {

// The hardware sub-type of a wearable by its name: "2301A" or "2301B" anywhere gives 1, a name
// starting with "X6A", "X6B" or "X6F" gives 2, one starting with "X3" gives 3, any other 1. The
// containment tests come first.
struct DeviceType {
    static int toSubType(const QString& macName);
};

// "设备管理": the tenant's wearables a page at a time as cards, filtered by type ("所有",
// "戒指", "手表", "手环") and a keyword, and a 350 wide side panel in which the selected device's
// name and remark are edited and the device is bound to a subject's account ("选择用户" opens
// the subject list) or unbound ("解绑", after "确定解绑？"). While a device is selected the
// sidebar navigation is hidden. A save or unbind that succeeds reloads the current page under
// the current filter, keyword, product line and merchant and closes the panel; one that fails
// keeps the panel and its input. A device preselected by id (above 0) opens in the panel once
// fetched; a failed fetch shows the list alone. The sidebar is only changed while the screen is
// shown: a late answer to a screen already left leaves the next page's sidebar alone. Failed
// requests are reported by the API layer and change nothing. UI thread.
class DeviceScreen : public QWidget {
    Q_OBJECT
public:
    static const QStringList& typeLabels();

    // `subjects` lists the subjects to bind a device to.
    DeviceScreen(qint64 deviceId, std::shared_ptr<models::DeviceApi> api,
                 std::shared_ptr<framework::AppStore> app,
                 std::shared_ptr<framework::AuthStore> auth,
                 std::shared_ptr<models::SubjectApi> subjects, QWidget* parent = nullptr);

    int currentPage() const { return _currentPage; }
    int typeIndex() const { return _typeIndex; }
    const std::optional<framework::PageResult<models::DeviceInfo>>& devicePage() const {
        return _page;
    }
    const std::optional<models::DeviceInfo>& selected() const { return _selected; }
    QString relationId() const { return _relationId; }
    QString shownSubjectName() const { return _shownName; }

    QLineEdit* searchField() const { return _search; }
    QButtonGroup* typeToggle() const { return _types; }
    framework::Paginator* paginator() const { return _paginator; }
    QStackedWidget* listBody() const { return _listBody; }
    // The cards of the shown page, in order.
    QList<QWidget*> cards() const;
    // Null while no device is selected.
    QWidget* sidePanel() const { return _panel; }
    framework::FormBuilder* form() const { return _form; }
    QPushButton* chooseUserButton() const { return _chooseUser; }
    QPushButton* unbindButton() const { return _unbind; }
    QPushButton* saveButton() const { return _save; }
    QLabel* resetLine() const { return _resetLine; }
    // Null while the bind dialog is closed.
    DeviceBindDialog* bindDialog() const { return _bindDialog; }

    void refreshDevices(int page);
    void selectDevice(const models::DeviceInfo& device);
    void closePanel();
    void openBindDialog();
    void onSelectedUserSubject(const QString& userKey, const QString& relationId,
                               const QString& label);
    void confirmBindDialog();
    // The request bodies of "保存" and "解绑"; none when the form is invalid.
    std::optional<framework::Json> saveBody();
    std::optional<framework::Json> unbindBody();
    void save();
    void unbind();

private:
    QWidget* buildAppBar();
    QWidget* buildPanel(const models::DeviceInfo& device);
    void showPage();
    void showSelection();
    void showSidebar(bool shown);
    void loadPage(int page, std::function<void()> then);
    void send(framework::Json body);

    std::shared_ptr<models::DeviceApi> _api;
    std::shared_ptr<framework::AppStore> _app;
    std::shared_ptr<framework::AuthStore> _auth;
    std::shared_ptr<models::SubjectApi> _subjects;
    int _currentPage = 1;
    int _typeIndex = 0;
    std::optional<framework::PageResult<models::DeviceInfo>> _page;
    std::optional<models::DeviceInfo> _selected;
    // The subject chosen in the bind dialog's current opening: account id, name.
    QString _chosenUserId;
    QString _chosenName;
    QString _relationId = QStringLiteral("-1");
    QString _shownName;
    qint64 _cleanStrategy = 0;
    // Numbers each page request: only the newest answer is shown.
    quint64 _pageRequest = 0;

    QLineEdit* _search;
    QButtonGroup* _types;
    QStackedWidget* _listBody;
    QWidget* _cardHost;
    framework::MasonryGrid* _grid;
    framework::Paginator* _paginator;
    QVBoxLayout* _panelSlot;
    QWidget* _panel = nullptr;
    framework::FormBuilder* _form = nullptr;
    QLabel* _shownNameLabel = nullptr;
    QPushButton* _chooseUser = nullptr;
    QPushButton* _unbind = nullptr;
    QPushButton* _save = nullptr;
    QLabel* _resetLine = nullptr;
    // Cleared by Qt when the dialog goes, also while this screen is itself being destroyed.
    QPointer<DeviceBindDialog> _bindDialog;
};

}  // namespace client
