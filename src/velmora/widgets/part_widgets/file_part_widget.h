#pragma once

#include <QImage>
#include <QWidget>

#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/parts/message_part.h"

namespace velmora {

class AttachmentCardShell;
class FilePreviewOpener;

// One file part as a card, chosen by its view model: a remote picture (loaded through the
// network image cache), a remote file (a tap asks to confirm the address, then opens it in the
// browser; http and https only), a missing attachment (error-tinted, no tap), a local picture
// (decoded off the UI thread; a tap opens the image page) or a local file (a tap opens its
// preview in `previewOpener`, or without one, or when it fails, in the image page or the
// read-only file page). Local files count only under `roots` (AttachmentRoots); opening tests
// the file again and toasts "文件不存在，无法打开。" or the missing description when it is gone.
// The opener must outlive the widget. UI thread.
class FilePartWidget : public QWidget {
    Q_OBJECT
public:
    enum class Card { remoteImage, remoteFile, missing, localImage, localFile };

    FilePartWidget(FilePart part, AttachmentRoots roots, FilePreviewOpener* previewOpener,
                   QWidget* parent = nullptr);

    Card card() const { return _card; }
    const AttachmentViewModel& viewModel() const { return _model; }
    AttachmentCardShell* shell() const { return _shell; }
    // The picture shown in an image card: null while it loads or when it failed.
    const QImage& image() const;
    bool imageFailed() const;

    static Card chooseCard(const AttachmentViewModel& model);

    // A tap on a local file card.
    void _openFile();
    // A tap on a remote file card.
    void _openRemote();

Q_SIGNALS:
    // The picture arrived or failed.
    void imageSettled();

private:
    QWidget* imageMedia(bool remote);

    FilePart _part;
    AttachmentRoots _roots;
    FilePreviewOpener* _previewOpener;
    AttachmentViewModel _model;
    Card _card;
    AttachmentCardShell* _shell = nullptr;
    class AttachmentImageView* _imageView = nullptr;
};

// The frame of a skill part (none is made in this system): a light purple card with a purple
// sparkle badge and the skill's name.
class SkillPartWidget : public QWidget {
    Q_OBJECT
public:
    explicit SkillPartWidget(const SkillPart& part, QWidget* parent = nullptr);
};

}  // namespace velmora
