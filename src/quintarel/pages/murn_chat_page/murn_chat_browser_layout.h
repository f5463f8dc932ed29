#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "quintarel/widgets/file/models/murn_file_entry.h"
#include "quintarel/widgets/workspace/murn_client_workspace_context.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"

class QHBoxLayout;

namespace quintarel {

class MurnChatPageHost;
class MurnFileDetailPanel;

// The wide-window body: a row of cards, the workspace browser (260 px), while a file is selected
// the file detail panel (flex 5), and the chat panel (flex 3 beside a file, else 1). Opening a
// file selects it and, after the next frame, opens it in the detail panel; the panel's close
// clears the selection. The page calls refresh() when it rebuilds. UI thread.
class MurnChatBrowserLayout : public QWidget {
    Q_OBJECT
public:
    // Takes `chatPanel` (the page's CoreWorkspacePanel) into its last card.
    MurnChatBrowserLayout(MurnChatPageHost& host, QWidget* chatPanel, QWidget* parent = nullptr);

    // A card with rounded corners, a faint outline and a light shadow, its content clipped.
    static QWidget* _panelCard(QWidget* content, QWidget* parent);

    void refresh();

    MurnWorkspaceBrowserPanel* browserPanel() const { return _browser; }
    // Null while no file is selected.
    MurnFileDetailPanel* detailPanel() const { return _detail; }
    QWidget* chatCard() const { return _chatCard; }

private:
    void openFile(MurnFileEntry entry);

    MurnChatPageHost& _host;
    QHBoxLayout* _row = nullptr;
    MurnWorkspaceBrowserPanel* _browser = nullptr;
    QPointer<MurnFileDetailPanel> _detail;
    QPointer<QWidget> _detailCard;
    QWidget* _chatCard = nullptr;
};

}  // namespace quintarel
