#pragma once

#include <QWidget>

namespace velmora {

class ReadOnlyFileViewer;
struct WorkspaceFile;

// The page a local file opens in while no FilePreviewOpener is registered: a title bar with a
// back button and the file's name over a one-tab ReadOnlyFileViewer, covering the window and
// deleted when closed. UI thread.
class ReadOnlyFilePreviewPage : public QWidget {
    Q_OBJECT
public:
    static ReadOnlyFilePreviewPage* open(QWidget* context, const WorkspaceFile& file);

    ReadOnlyFileViewer* viewer() const { return _viewer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReadOnlyFilePreviewPage(QWidget* window, const WorkspaceFile& file);

    ReadOnlyFileViewer* _viewer = nullptr;
};

}  // namespace velmora
