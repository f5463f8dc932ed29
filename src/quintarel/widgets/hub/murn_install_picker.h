#pragma once

#include <QHash>
#include <QString>

#include "framework/platform/modal_layer_dialog.h"
#include "quintarel/models/market_skill.h"
#include "quintarel/widgets/hub/hub_services.h"

class QStackedLayout;
class QVBoxLayout;

namespace quintarel {

// "安装到 Murn": every Murn of the account with whether the market skill is installed there,
// and "安装" into any of them through the skill hub store. The status is read once, Murn after
// Murn, when the dialog opens; a failed install puts its row back without a message. Installs
// keep running when the dialog closes. Over a shown window it is a layer of that window, which
// Escape or a press beside it closes. UI thread.
class MurnInstallPicker : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    MurnInstallPicker(MarketSkillDetail detail, HubServices services, QWidget* parent = nullptr);

    // Opens a picker over `context`'s window (not modal to the caller's code; it deletes itself
    // when closed).
    static MurnInstallPicker* open(QWidget* context, MarketSkillDetail detail,
                                   HubServices services);

    bool isLoading() const { return _loading; }
    bool isInstalled(const QString& murnKey) const { return _installed.value(murnKey); }
    bool isInstalling(const QString& murnKey) const { return _installing.value(murnKey); }

protected:
    void pressedOutside() override { reject(); }

private:
    void _loadInstalledStatus();
    void _install(qint64 murnId, QString dirName);
    void rebuild();

    MarketSkillDetail _detail;
    HubServices _services;
    QHash<QString, bool> _installed;
    QHash<QString, bool> _installing;
    bool _loading = true;
    QWidget* _content;
    QVBoxLayout* _contentLayout;
};

}  // namespace quintarel
