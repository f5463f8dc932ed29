#include "velmora/widgets/resource/file_view_parts.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/selection_area.h"
#include "framework/platform/url_launcher.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/code_editor.h"
#include "framework/widgets/long_run_wrap.h"
#include "framework/widgets/plain_text_appending.h"
#include "velmora/core/worker_thread.h"
#include "velmora/widgets/citation/citation_aware_markdown.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/resource/file_preview_tables.h"
#include "widgets/markdown/drisk_markdown.h"

namespace velmora {

namespace {

const framework::ColorScheme& viewScheme() { return framework::AppTheme::tokens().scheme; }

QColor viewAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

QFont monospace(int pointSize) {
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(pointSize);
    return font;
}

// The application's style sheet names a family for every widget, which outweighs a family set
// with setFont: the monospace family goes through the view's own sheet.
QString monospaceFamilyRule() {
    return QStringLiteral("font-family: \"%1\", monospace;")
        .arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

// The picture bytes and their decode, on a worker: the decoder refuses oversized pictures.
struct DecodePictureFile {
    QString path;
    std::pair<QImage, QString> operator()() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {QImage(), file.errorString()};
        if (file.size() > kMaxPictureBytes) return {QImage(), QStringLiteral("图片过大")};
        const QImage image = framework::decodeImageNow(file.readAll());
        if (image.isNull()) return {QImage(), QStringLiteral("无法解码图片")};
        return {image, QString()};
    }
};

}  // namespace

framework::CodeEditorTheme fileCodeTheme() {
    const framework::ColorScheme& scheme = viewScheme();
    framework::CodeEditorTheme theme;
    theme.tag = scheme.primary;
    theme.attrName = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    theme.attrValue = scheme.secondary;
    theme.string = scheme.secondary;
    theme.comment = scheme.outline.isValid() ? scheme.outline : scheme.onBackground;
    theme.keyword = scheme.primary;
    return theme;
}

FileTextRead ReadWorkspaceText::operator()() const {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) return {false, std::nullopt, QString()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {true, std::nullopt, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {true, std::nullopt, file.errorString()};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) return {true, std::nullopt, QStringLiteral("不是有效的 UTF-8 文本")};
    return {true, std::move(text), QString()};
}

std::optional<QString> WriteWorkspaceText::operator()() const {
    try {
        framework::writeFileAtomically(path, text.toUtf8());
    } catch (...) {
        return framework::errorText(std::current_exception());
    }
    return std::nullopt;
}

QWidget* buildFileViewNotice(const QString& icon, int iconSize, const QColor& colour,
                             const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(framework::kitIconPixmap(icon, colour, iconSize, box->devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    column->addSpacing(16);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("fileViewNotice"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

QWidget* buildFileViewLoading(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* spinner = new framework::CircularSpinner(36, viewScheme().primary, box);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto* label = new QLabel(QStringLiteral("加载中..."), box);
    label->setObjectName(QStringLiteral("fileViewNotice"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

QWidget* buildMarkdownPreview(const QString& text, bool citationAware, const QMargins& margins,
                              QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("markdownPreview"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* host = new QWidget(scroll);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(margins);
    new framework::SelectionArea(host);
    if (citationAware) {
        auto* view = new CitationAwareMarkdown(host);
        view->setMarkdown(text);
        column->addWidget(view);
    } else {
        auto* view = new widgets::DriskMarkdown(host);
        view->setStyle(framework::AppTheme::tokens().textTheme.bodyMedium);
        view->setContent(text);
        column->addWidget(view);
    }
    column->addStretch(1);
    scroll->setWidget(host);
    return scroll;
}

framework::CodeEditor* buildTextPreview(const QString& text, const std::optional<QString>& language,
                                        bool proportional, const QMargins& margins,
                                        QWidget* parent) {
    auto* view = new framework::CodeEditor(parent);
    view->setObjectName(QStringLiteral("textPreview"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFrameShape(QFrame::NoFrame);
    view->setViewportMargins(margins);
    if (proportional) {
        QFont font = view->font();
        font.setFamily(QString());
        font.setStyleHint(QFont::SansSerif);
        font.setPointSize(14);
        view->setFont(font);
        view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        framework::fitWordWrapToText(view, text);
    } else {
        view->setFont(monospace(13));
        view->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(monospaceFamilyRule()));
        if (language) view->setTheme(fileCodeTheme());
        view->setLanguage(language);
        view->highlightShownLinesOnly();
    }
    if (!proportional) {
        // A large file's blocks take the UI thread hundreds of milliseconds: its first lines show
        // at once and the rest follows (copies read the file's text, not the view's).
        framework::showPlainTextInTurns(view, text,
                                        [view](const QString& first) { view->setText(first); });
        return view;
    }
    view->setText(text);
    QTextCursor cursor(view->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    return view;
}

void styleFileEditor(framework::CodeEditor* editor, const QMargins& margins) {
    const framework::ColorScheme& scheme = viewScheme();
    const QColor background =
        scheme.surfaceContainerLowest.isValid() ? scheme.surfaceContainerLowest : scheme.surface;
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(monospace(13));
    editor->setViewportMargins(margins);
    editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; %3 }")
                              .arg(background.name(QColor::HexArgb),
                                   scheme.onSurface.name(QColor::HexArgb), monospaceFamilyRule()));
}

framework::CodeEditor* buildMarkdownEditor(const QString& text, const QMargins& margins,
                                           QWidget* parent) {
    auto* editor = new framework::CodeEditor(parent);
    editor->setObjectName(QStringLiteral("markdownEditor"));
    styleFileEditor(editor, margins);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    framework::fitWordWrapToText(editor, text);
    editor->setPlainText(text);
    // Until first shown the editor has no room inside its inset, and a long text scrolls it off
    // its first lines.
    editor->verticalScrollBar()->setValue(0);
    return editor;
}

void openFileInBrowser(const QString& resolved) {
    const QUrl url = QUrl::fromLocalFile(resolved);
    if (resolved.isEmpty() || !framework::UrlLauncher::canLaunchLocalFile(url)) {
        framework::Application::toast(QStringLiteral("无法在浏览器中打开"));
        return;
    }
    if (framework::UrlLauncher::launchLocalFile(url)) return;
    // The desktop gives no reason of its own: this is the one it refused for.
    const QString reason = QStringLiteral("系统没有能打开此文件的程序");
    qCWarning(lcVelmoraWidgets).noquote() << QStringLiteral("在浏览器中打开失败: ") + reason;
    framework::Application::toast(QStringLiteral("打开失败: ") + reason);
}

QLabel* buildEditedBadge(int sidePadding, int verticalPadding, QWidget* parent) {
    const framework::ColorScheme& scheme = viewScheme();
    auto* badge = new QLabel(QStringLiteral("已编辑"), parent);
    badge->setObjectName(QStringLiteral("editedBadge"));
    badge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; padding: %3px "
                       "%4px; font-size: 12px; }")
            .arg(scheme.onTertiaryContainer.name(QColor::HexArgb),
                 scheme.tertiaryContainer.name(QColor::HexArgb))
            .arg(verticalPadding)
            .arg(sidePadding));
    return badge;
}

QToolButton* buildFileIconButton(const QString& icon, int iconSize, const QString& tip,
                                 QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setIcon(framework::kitIcon(icon, viewScheme().onSurfaceVariant, iconSize));
    button->setIconSize({iconSize, iconSize});
    button->setMinimumSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton* buildModeToggle(const QString& icon, int iconSize, int radius, bool active,
                             const QString& tip, QWidget* parent) {
    const framework::ColorScheme& scheme = viewScheme();
    auto* button = new QToolButton(parent);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCheckable(true);
    button->setChecked(active);
    button->setCursor(Qt::PointingHandCursor);
    const QColor colour = active ? scheme.primary : scheme.onSurfaceVariant;
    button->setIcon(framework::kitIcon(icon, colour, iconSize));
    button->setIconSize({iconSize, iconSize});
    button->setStyleSheet(
        active ? QStringLiteral("QToolButton { background: %1; border: 1px solid %2; "
                                "border-radius: %3px; padding: 4px 8px; }")
                     .arg(viewAlpha(scheme.primary, 0.15).name(QColor::HexArgb),
                          viewAlpha(scheme.primary, 0.4).name(QColor::HexArgb))
                     .arg(radius)
               : QStringLiteral("QToolButton { background: transparent; border: none; "
                                "border-radius: %1px; padding: 4px 8px; }")
                     .arg(radius));
    return button;
}

QWidget* buildFileHeaderIcon(const QString& fileName, int size, int iconSize, int radius,
                             QWidget* parent) {
    const QColor main(0xFF438AFFu);
    auto* box = new QLabel(parent);
    box->setFixedSize(size, size);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(
        QStringLiteral("QLabel { border-radius: %1px; background: qlineargradient(x1:0, y1:0, "
                       "x2:1, y2:1, stop:0 %2, stop:1 %3); }")
            .arg(radius)
            .arg(viewAlpha(main, 0.2).name(QColor::HexArgb),
                 viewAlpha(main, 0.1).name(QColor::HexArgb)));
    box->setPixmap(
        framework::kitIconPixmap(fileIconName(headerIconKey(fileName), FileIconPlace::header), main,
                                 iconSize, box->devicePixelRatioF()));
    return box;
}

FileImageView::FileImageView(const QString& path, QWidget* parent) : QWidget(parent), _path(path) {
    setObjectName(QStringLiteral("fileImageView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!QFileInfo(path).isFile()) {
        _message = new QLabel(QStringLiteral("图片不存在: ") + path, this);
        _message->setTextFormat(Qt::PlainText);
        _message->setAlignment(Qt::AlignCenter);
        _message->setWordWrap(true);
        _message->setStyleSheet(
            QStringLiteral("color: %1;").arg(viewScheme().onSurfaceVariant.name(QColor::HexArgb)));
        column->addWidget(_message);
        return;
    }
    const framework::ColorScheme& scheme = viewScheme();
    _scene = new QGraphicsScene(this);
    _view = new QGraphicsView(_scene, this);
    _view->setFrameShape(QFrame::NoFrame);
    _view->setDragMode(QGraphicsView::ScrollHandDrag);
    _view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    _view->setAlignment(Qt::AlignCenter);
    _view->setBackgroundBrush(
        scheme.surfaceContainerLowest.isValid() ? scheme.surfaceContainerLowest : scheme.surface);
    _view->viewport()->installEventFilter(this);
    column->addWidget(_view);
    framework::bindTo(
        this, runOnWorker(DecodePictureFile{path}),
        [this](std::pair<QImage, QString> decoded) {
            showImage(std::move(decoded.first), decoded.second);
        },
        QStringLiteral("File image decode"));
}

QString FileImageView::message() const { return _message ? _message->text() : QString(); }

void FileImageView::showImage(QImage image, const QString& failure) {
    if (image.isNull()) {
        _view->hide();
        _message = new QLabel(QStringLiteral("图片加载失败: ") + failure, this);
        _message->setTextFormat(Qt::PlainText);
        _message->setAlignment(Qt::AlignCenter);
        _message->setWordWrap(true);
        _message->setContentsMargins(24, 24, 24, 24);
        _message->setStyleSheet(
            QStringLiteral("color: %1;").arg(viewScheme().error.name(QColor::HexArgb)));
        layout()->addWidget(_message);
    } else {
        _image = std::move(image);
        _item = _scene->addPixmap(QPixmap::fromImage(_image));
        _item->setTransformationMode(Qt::SmoothTransformation);
        _scene->setSceneRect(_item->boundingRect());
        fit();
    }
    Q_EMIT settled();
}

void FileImageView::fit() {
    if (!_item || !_view) return;
    const QSizeF picture = _item->boundingRect().size();
    const QSizeF room = _view->viewport()->size();
    if (picture.isEmpty() || room.isEmpty()) return;
    const double fitted =
        std::min({1.0, room.width() / picture.width(), room.height() / picture.height()});
    _view->setTransform(QTransform::fromScale(fitted * _zoom, fitted * _zoom));
}

void FileImageView::setZoom(double zoom) {
    _zoom = std::clamp(zoom, kMinScale, kMaxScale);
    fit();
}

bool FileImageView::eventFilter(QObject* watched, QEvent* event) {
    if (_view && watched == _view->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const double step = wheel->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        setZoom(_zoom * step);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FileImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

}  // namespace velmora
