#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>

#include "client/features/subject/collection_device_panels.h"
#include "models/research/user_subject.h"

class QLabel;

namespace framework {
class AuthStore;
}

namespace client {

// The mode of a page's acquisition panel: 0 closed, 1 expanded, 2 floating.
class DevicePreviewMode : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int value() const { return _value; }
    void setValue(int value);
Q_SIGNALS:
    void changed(int value);

private:
    int _value = 0;
};

// The acquisition panel of a subject's detail page: the session's devices with their toggles,
// "开始采集"/"停止采集" (no server clock asked) and "扫描设备" on the left, the selected device's
// sensors on the right, under "采集数据" with a back arrow (the floating badge, mode 2) and
// "关闭窗口" (asks, stops the acquisition, mode 0). The badge's tap expands it again (mode 1).
// It names the subject's session when it opens and starts from the service's known devices.
// UI thread.
class DevicePreviewWidget : public QWidget {
    Q_OBJECT
public:
    DevicePreviewWidget(std::function<void(int)> setMode, DevicePreviewMode* mode,
                        std::optional<models::UserSubject> subject,
                        CollectionDevicePanelsServices services,
                        std::shared_ptr<framework::AuthStore> authStore, QWidget* parent = nullptr);

    bool isFloating() const { return _floating; }
    CollectionDevicePanels* panels() const { return _panels; }
    QWidget* badge() const { return _badge; }

    // The back arrow, the badge's tap and "关闭窗口".
    void shrink();
    void expand();
    void closeWidget();

private:
    void rebuild();

    std::function<void(int)> _setMode;
    CollectionDevicePanelsServices _services;
    bool _floating = false;
    QWidget* _expanded = nullptr;
    QWidget* _badge = nullptr;
    CollectionDevicePanels* _panels = nullptr;
};

// Opens the acquisition panel over `page` (mode 1), made on first use as a child of the page and
// removed when closed; the panel covers the page while expanded and shrinks to a badge at the
// top centre while floating; it names `subject`'s session and takes `services` and `authStore`.
// UI thread.
void openDevicePreview(QWidget* page, CollectionDevicePanelsServices services,
                       std::shared_ptr<framework::AuthStore> authStore,
                       std::optional<models::UserSubject> subject);

}  // namespace client
