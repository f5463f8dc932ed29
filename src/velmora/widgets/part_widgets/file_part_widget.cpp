#include "velmora/widgets/part_widgets/file_part_widget.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/url_launcher.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/file_preview/read_only_file_preview_page.h"
#include "velmora/widgets/output/attachment_card_shell.h"
#include "velmora/widgets/part_widgets/attachment_image_page.h"
#include "velmora/widgets/parts/attachment_image_loader.h"
#include "velmora/widgets/parts/file_preview_opener.h"

namespace velmora {

namespace {

const QString notFound = QStringLiteral("文件不存在，无法打开。");

QColor errorContainer() {
    QColor c = chatScheme().error;
    c.setAlphaF(0.35f);
    return c;
}

}  // namespace

// The picture of an image card: 220 high, full width, scaled to cover; a spinner box while a
// remote one loads, the broken-image box when it cannot be shown. A tap opens the image page.
class AttachmentImageView final : public QWidget {
public:
    AttachmentImageView(bool remote, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), _remote(remote), _onTap(std::move(onTap)) {
        setFixedHeight(AttachmentImageLoader::previewHeight);
        setCursor(Qt::PointingHandCursor);
        if (remote) {
            _spinner = new framework::CircularSpinner(28, chatScheme().primary, this);
            _spinner->setFixedSize(28, 28);
        }
    }

    void settle(QImage image) {
        _image = std::move(image);
        _failed = _image.isNull();
        _settled = true;
        if (_spinner) _spinner->hide();
        update();
    }

    QImage _image;
    bool _failed = false;
    bool _settled = false;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (_spinner) _spinner->move(width() / 2 - 14, height() / 2 - 14);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (_settled && !_failed) {
            const QSizeF cover =
                QSizeF(_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
            QRectF source(QPointF(0, 0), QSizeF(_image.size()));
            const qreal sx = _image.width() / cover.width();
            const qreal sy = _image.height() / cover.height();
            source = QRectF((cover.width() - width()) / 2 * sx,
                            (cover.height() - height()) / 2 * sy, width() * sx, height() * sy);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), _image, source);
            return;
        }
        if (_settled || !_remote) {
            painter.fillRect(rect(),
                             _settled ? errorContainer() : chatScheme().surfaceContainerHighest);
            if (_settled) {
                const QPixmap icon =
                    framework::kitIconPixmap(QStringLiteral("image_not_supported"),
                                             chatScheme().error, 40, devicePixelRatioF());
                painter.drawPixmap(QPointF(width() / 2.0 - 20, height() / 2.0 - 20), icon);
            }
            return;
        }
        painter.fillRect(rect(), chatScheme().surfaceContainerHighest);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _onTap) _onTap();
    }

private:
    bool _remote;
    std::function<void()> _onTap;
    framework::CircularSpinner* _spinner = nullptr;
};

FilePartWidget::Card FilePartWidget::chooseCard(const AttachmentViewModel& model) {
    if (model.isRemote()) return model.isImage() ? Card::remoteImage : Card::remoteFile;
    if (!model.exists()) return Card::missing;
    return model.isImage() ? Card::localImage : Card::localFile;
}

FilePartWidget::FilePartWidget(FilePart part, AttachmentRoots roots,
                               FilePreviewOpener* previewOpener, QWidget* parent)
    : QWidget(parent),
      _part(std::move(part)),
      _roots(std::move(roots)),
      _previewOpener(previewOpener),
      _model(AttachmentViewModel::fromFilePart(_part, _roots)),
      _card(chooseCard(_model)) {
    const bool missing = _card == Card::missing;
    AttachmentMetadataView::Texts texts{
        .title = _model.title(),
        .subtitle = _model.typeLabel(),
        .statusLabel = _model.statusLabel(),
        .compressionLabel = _model.compressionLabel(),
        .sizeLabel = _model.sizeLabel(),
        .description = missing ? std::optional<QString>(_model.missingDescription().value_or(
                                     QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。")))
                               : std::nullopt,
        .path = missing ? (_model.resolvedPath() ? _model.resolvedPath() : _model.openPath())
                        : std::nullopt,
        .icon = missing ? QStringLiteral("error_outline") : _model.iconName(),
        .iconColor = missing ? chatScheme().error : chatScheme().primary,
        .textColor = chatScheme().onSurface};
    auto* metadata = new AttachmentMetadataView(texts);
    QWidget* media = nullptr;
    std::function<void()> onTap;
    QColor color;
    switch (_card) {
        case Card::remoteImage:
        case Card::localImage:
            media = imageMedia(_card == Card::remoteImage);
            break;
        case Card::remoteFile:
            onTap = [this] { _openRemote(); };
            break;
        case Card::missing:
            color = errorContainer();
            break;
        case Card::localFile:
            onTap = [this] { _openFile(); };
            break;
    }
    _shell = new AttachmentCardShell(media, metadata, color, std::move(onTap),
                                     _card == Card::localImage || _card == Card::remoteImage, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_shell);
}

QWidget* FilePartWidget::imageMedia(bool remote) {
    const QString shown = _model.resolvedPath().value_or(QString());
    const QString opened = remote ? shown : _model.openPath().value_or(shown);
    _imageView = new AttachmentImageView(
        remote, [this, opened, remote] { AttachmentImagePage::open(this, opened, remote); },
        nullptr);
    QCoro::Task<QImage> loading = remote ? AttachmentImageLoader::loadRemote(shown)
                                         : AttachmentImageLoader::loadLocal(_roots.resolve(shown));
    framework::bindTo(
        this, std::move(loading),
        [this](QImage image) {
            _imageView->settle(std::move(image));
            Q_EMIT imageSettled();
        },
        QStringLiteral("Attachment picture"));
    return _imageView;
}

const QImage& FilePartWidget::image() const {
    static const QImage none;
    return _imageView ? _imageView->_image : none;
}

bool FilePartWidget::imageFailed() const { return _imageView && _imageView->_failed; }

void FilePartWidget::_openFile() {
    const QString path = _model.openPath().value_or(_model.resolvedPath().value_or(QString()));
    if (path.isEmpty()) {
        framework::Application::toast(notFound);
        return;
    }
    const QString resolved = _roots.resolve(path);
    if (resolved.isEmpty()) {
        framework::Application::toast(_model.missingDescription().value_or(notFound));
        return;
    }
    WorkspaceFile file;
    file.id = _part.id;
    file.name = _model.title().isEmpty() ? QFileInfo(resolved).fileName() : _model.title();
    file.path = resolved;
    file.type = WorkspaceFile::inferTypeFromExtension(QFileInfo(resolved).suffix());
    file.mimeType = _model.mimeType();
    file.size = _part.size;
    file.metadata = _part.metadata;
    if (_previewOpener) {
        try {
            _previewOpener->openPreview(file, _roots, this);
            return;
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraWidgets) << "File preview failed (non-fatal):" << e.what();
        }
    }
    if (_model.isImage())
        AttachmentImagePage::open(this, resolved, false);
    else
        ReadOnlyFilePreviewPage::open(this, file);
}

void FilePartWidget::_openRemote() {
    const QString address = _model.resolvedPath().value_or(QString());
    const QUrl url(address);
    if (!framework::UrlLauncher::canLaunch(url)) return;
    framework::ConfirmOptions options{
        .confirm = [url] { framework::UrlLauncher::launch(url); },
        .confirmButtonText = QStringLiteral("打开"),
    };
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("在浏览器中打开以下地址？\n") + address,
                               std::move(options)),
        [](std::optional<bool>) {}, QStringLiteral("Remote attachment"));
}

SkillPartWidget::SkillPartWidget(const SkillPart& part, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("skillPart"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#skillPart { background: #F3E5F5; border: 1px solid #CE93D8; "
                       "border-radius: 12px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    auto* badge = new QLabel(this);
    badge->setPixmap(framework::kitIconPixmap(QStringLiteral("auto_awesome"),
                                              QColor(0x8E, 0x24, 0xAA), 16, devicePixelRatioF()));
    badge->setStyleSheet(QStringLiteral("background: #E1BEE7; border-radius: 6px; padding: 3px;"));
    row->addWidget(badge);
    auto* name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setText(part.name);
    row->addWidget(name, 1);
}

}  // namespace velmora
