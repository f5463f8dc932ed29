#pragma once

class QWidget;

namespace velmora {

struct AttachmentRoots;
struct WorkspaceFile;

// Shows a workspace file in the file preview page (FilePreviewSingle). The file preview subsystem
// registers one in the service locator; without one the chat opens pictures in
// AttachmentImagePage and any other file in ReadOnlyFilePreviewPage. UI thread.
class FilePreviewOpener {
public:
    virtual ~FilePreviewOpener() = default;
    // The file is shown only while its path resolves inside `roots`. Throws when the page cannot
    // be shown.
    virtual void openPreview(const WorkspaceFile& file, const AttachmentRoots& roots,
                             QWidget* context) = 0;
};

}  // namespace velmora
