#pragma once

#include <QString>
#include <QWidget>

#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/parts/file_preview_opener.h"
#include "velmora/widgets/resource/models/open_file_tab.h"

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace framework {
class CodeEditor;
class HtmlPreview;
}  // namespace framework

namespace velmora {

// The page one workspace file opens on, covering the window: a title bar (back, the file's icon,
// name and information line, view toggles and actions) over the file's view: markdown (preview
// or edit), HTML (a static preview or the code), pictures, code in monospace, any other text in
// a proportional font. The file is shown only when its path resolves inside the roots, at open
// and again at save; its name comes from the path and the full path is the title's tooltip.
// The file is read whole (without a size limit, strict UTF-8) off the UI
// thread; edited markdown and HTML are written back in place through the atomic writer, and only
// a write that succeeded clears the edited state. Leaving (back or Esc) with unsaved edits asks
// first. Made for one file; deleted when closed. UI thread.
class FilePreviewSingle : public QWidget {
    Q_OBJECT
public:
    static FilePreviewSingle* open(QWidget* context, const WorkspaceFile& file,
                                   AttachmentRoots roots);

    const OpenFileTab& tab() const { return _tab; }
    void _toggleMdViewMode();
    void _toggleHtmlViewMode();
    void _copyContent();
    void _saveContent();
    void _openInBrowser();
    void _refreshHtmlPreview();

    // The title bar's button or toggle with the tooltip `tip`, if shown.
    QToolButton* actionButton(const QString& tip) const;
    // The editor shown (markdown in edit view, HTML in code view), if any.
    QPlainTextEdit* editor() const;
    QString subtitle() const { return _getSubtitle(); }

Q_SIGNALS:
    void loaded();
    // A save ended (`ok` false: it failed).
    void saveFinished(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FilePreviewSingle(QWidget* window, const WorkspaceFile& file, AttachmentRoots roots);

    void _loadFileContent();
    void _initControllers();
    void _onEdited();
    QString _getSubtitle() const;
    void _buildAppBar();
    void _buildBody();

    AttachmentRoots _roots;
    QString _resolved;
    OpenFileTab _tab;
    QWidget* _appBar = nullptr;
    QStackedWidget* _pages = nullptr;
    QWidget* _body = nullptr;
    int _shown = -1;
    framework::CodeEditor* _codeEditor = nullptr;
    framework::CodeEditor* _mdEditor = nullptr;
    framework::HtmlPreview* _webView = nullptr;
    bool _askingToLeave = false;
    bool _leaveConfirmed = false;
};

// Opens workspace files on a FilePreviewSingle page; registered in the service locator.
class FilePreviewSingleOpener final : public FilePreviewOpener {
public:
    void openPreview(const WorkspaceFile& file, const AttachmentRoots& roots,
                     QWidget* context) override;
};

}  // namespace velmora
