#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "agent_benches/zareve/zareve_artifact_workspace.h"

class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace widgets {
class DriskMarkdown;
}

namespace agent_benches {

class ZareveAuthoringPersistenceController;

// The draft as Markdown: the header lines, then per resource its name, type, sources, open
// questions and payload; every line ends with a line feed.
QString zareveMarkdownPreview(const ZareveArtifactWorkspaceSnapshot& snapshot);

// The "产出物" view of the open draft: a banner that tells whether the preview is current, over
// "概览", "内容", "结构", "来源", "构建" and "云端". It never changes the draft: its buttons call
// the artifact workspace controller (revalidate), the save callback and the persistence
// controller (candidate build and activation, the frozen sync plan, its confirmation through
// the confirm callback and each entry's continuation). Failures of those operations stay with
// the persistence controller, whose error code the cloud pane shows. refresh() redraws from the
// state as it is; the selected tab stays. UI thread.
class ZareveArtifactWorkspaceView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        ZareveArtifactWorkspaceController* controller = nullptr;
        ZareveAuthoringPersistenceController* persistence = nullptr;  // may be null
        std::function<QCoro::Task<>()> saveLocal;
        std::function<QCoro::Task<>()> confirmSync;
    };

    explicit ZareveArtifactWorkspaceView(Inputs inputs, QWidget* parent = nullptr);

    void setPersistence(ZareveAuthoringPersistenceController* persistence);
    void refresh(const ZareveArtifactWorkspaceSnapshot& snapshot, bool canSaveLocal);

    QLabel* banner() const { return _banner; }
    QTabWidget* tabs() const { return _tabs; }
    widgets::DriskMarkdown* markdown() const { return _markdown; }
    // The visible texts of a pane, in order (labels and button texts), for the page's tests.
    QStringList paneTexts(int index) const;

private:
    QVBoxLayout* clearPane(int index);
    void fillOverview(const ZareveArtifactWorkspaceSnapshot& snapshot, bool canSaveLocal);
    void fillStructure(const ZareveArtifactWorkspaceSnapshot& snapshot);
    void fillEvidence(const ZareveArtifactWorkspaceSnapshot& snapshot);
    void fillBuild();
    void fillCloud();
    // The pane whose control has the keyboard, noting the pressed button's text.
    std::optional<int> paneWithFocus();
    void keepFocusIn(int index);

    Inputs _inputs;
    QPointer<ZareveAuthoringPersistenceController> _persistence;
    QLabel* _banner = nullptr;
    QTabWidget* _tabs = nullptr;
    widgets::DriskMarkdown* _markdown = nullptr;
    QList<QWidget*> _panes;                 // the scrolled column of each pane but "内容"
    std::optional<QString> _focusedAction;  // the text of the button that had the keyboard
};

}  // namespace agent_benches
