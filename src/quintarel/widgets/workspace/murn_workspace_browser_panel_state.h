#pragma once

#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QString>

#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"

class QLabel;
class QVBoxLayout;

namespace framework {
class FilePicker;
}

namespace quintarel {

class MurnFileBrowser;

// The folders a Murn chat can see, one file browser each: the main workspace ("主工作区",
// expanded), the store's extended workspaces (mounted ones as read-only or writable trees,
// unmounted ones as a row with "挂载" that calls the host), and the four folders of the client
// workspace when one is active. A tree whose listing was denied gets a banner above it whose
// "重新授权" asks for the folder again and then lists it anew. Follows the store's signals; never
// changes the store. UI thread.
class MurnWorkspaceBrowserPanelState : public MurnWorkspaceBrowserPanel {
    Q_OBJECT
public:
    // The picker asks for a denied folder again; without one re-granting only lists it anew.
    MurnWorkspaceBrowserPanelState(MurnWorkspaceBrowserInputs inputs,
                                   std::shared_ptr<framework::FilePicker> picker,
                                   QWidget* parent = nullptr);

    void setInputs(MurnWorkspaceBrowserInputs inputs) override;

    // The trees shown, in order, keyed "main", "<id>_<counter>", "client_inbox", ….
    QList<MurnFileBrowser*> browsers() const;
    MurnFileBrowser* browser(const QString& key) const { return _browsers.value(key); }
    const QSet<QString>& reGrantSet() const { return _reGrant; }
    int reloadCounter(const QString& id) const { return _counters.value(id, 0); }

    QCoro::Task<> _reGrantAccess(ExtendedWorkspace workspace);

private:
    void rebuild();
    MurnFileBrowser* keepBrowser(QHash<QString, MurnFileBrowser*>& old, const QString& key,
                                 const QString& root, const QString& title,
                                 std::optional<QString> alias, bool readOnly, bool expanded,
                                 const QString& source, std::function<void()> onDenied);
    void _buildMainWorkspaceSection(QHash<QString, MurnFileBrowser*>& old);
    void _buildExtWorkspaceSection(QHash<QString, MurnFileBrowser*>& old);
    void _buildClientSection(QHash<QString, MurnFileBrowser*>& old);
    QWidget* _buildSectionLabel(const QString& text, const QString& icon);
    QWidget* _buildExtEmptyHint();
    QWidget* _buildUnmountedWorkspaceRow(const ExtendedWorkspace& workspace);
    QWidget* _buildReGrantBanner(const ExtendedWorkspace& workspace);
    QWidget* _buildClientHeader(const MurnClientWorkspaceContext& client);
    void addDivider();

    MurnWorkspaceBrowserInputs _inputs;
    std::shared_ptr<framework::FilePicker> _picker;
    QSet<QString> _reGrant;
    QHash<QString, int> _counters;
    QHash<QString, MurnFileBrowser*> _browsers;
    QList<QString> _order;
    QVBoxLayout* _column = nullptr;
    QMetaObject::Connection _listChanged;
    QMetaObject::Connection _mountsChanged;
};

}  // namespace quintarel
