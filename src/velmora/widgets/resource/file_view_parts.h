#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace framework {
class CodeEditor;
struct CodeEditorTheme;
}  // namespace framework

namespace velmora {

// The pieces both file viewers (the multi-tab panel and the single-file page) build their views
// from. UI thread unless said otherwise.

// What a read of a workspace file as text gave: its text, or that it is missing, or why it
// could not be read (a failed open or read, a text that is not valid UTF-8).
struct FileTextRead {
    bool exists = true;
    std::optional<QString> text;
    QString error;
};

// On a worker: reads the whole file and decodes it strictly as UTF-8. Never throws.
struct ReadWorkspaceText {
    QString path;
    FileTextRead operator()() const;
};

// On a worker: replaces the file's contents by the text as UTF-8 through the atomic writer. The
// failure's text, none on success. Never throws.
struct WriteWorkspaceText {
    QString path;
    QString text;
    std::optional<QString> operator()() const;
};

// The token colours of the viewers' highlighted code, from the theme: tags and keywords primary,
// attribute names tertiary, values and strings secondary, comments the outline colour.
framework::CodeEditorTheme fileCodeTheme();
// A centred icon (`iconSize`), a gap of 16 and the text, in `colour`.
QWidget* buildFileViewNotice(const QString& icon, int iconSize, const QColor& colour,
                             const QString& text, QWidget* parent);
// A centred spinner, a gap of 16 and "加载中...".
QWidget* buildFileViewLoading(QWidget* parent);
// A markdown text in a selectable, scrolling view inset by `margins`; `citationAware` shows it
// with the chat's citation-aware markdown.
QWidget* buildMarkdownPreview(const QString& text, bool citationAware, const QMargins& margins,
                              QWidget* parent);
// A read-only, selectable, scrolling text in monospace 13 (or `proportional` at 14 with line
// height 1.6), inset by `margins`; highlighted in `language` when one is given.
framework::CodeEditor* buildTextPreview(const QString& text, const std::optional<QString>& language,
                                        bool proportional, const QMargins& margins,
                                        QWidget* parent);
// A borderless multi-line editor in monospace 13 on the lowest surface-container colour.
void styleFileEditor(framework::CodeEditor* editor, const QMargins& margins);
// The markdown editor holding `text`, wrapped at the view's width and showing its first line.
framework::CodeEditor* buildMarkdownEditor(const QString& text, const QMargins& margins,
                                           QWidget* parent);
// The "已编辑" badge inset by `padding` (sides, above and below).
QLabel* buildEditedBadge(int sidePadding, int verticalPadding, QWidget* parent);
// An icon button at least 32 × 32 with its icon at `iconSize` and the tooltip `tip`.
QToolButton* buildFileIconButton(const QString& icon, int iconSize, const QString& tip,
                                 QWidget* parent);
// A mode toggle: the icon at `iconSize`, inset 8 at the sides and 4 above and below, rounded
// by `radius`; active: a 15 % primary fill with a 40 % primary border.
QToolButton* buildModeToggle(const QString& icon, int iconSize, int radius, bool active,
                             const QString& tip, QWidget* parent);
// Opens the file at `resolved` (an absolute path; empty: none) with the desktop's default
// handler: toasts "无法在浏览器中打开" when it is no file the desktop may open, and "打开失败: "
// with the reason in words when the desktop refuses it (also logged).
void openFileInBrowser(const QString& resolved);
// The 0xFF438AFF gradient box of `size` with the file's header icon at `iconSize`.
QWidget* buildFileHeaderIcon(const QString& fileName, int size, int iconSize, int radius,
                             QWidget* parent);

// A picture file in a pan-and-zoom view (scales 0.5 to 4.0 of the fitted size) on the lowest
// surface-container colour. Whether the file exists is tested when the view is made: a missing
// file shows "图片不存在: " and the path; a file that does not decode (or is larger than the
// decoder's pixel cap) "图片加载失败: " and why. The file is read and decoded off the UI thread.
class FileImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 4.0;

    explicit FileImageView(const QString& path, QWidget* parent = nullptr);

    // The scale relative to the fitted picture.
    double zoom() const { return _zoom; }
    void setZoom(double zoom);
    const QImage& image() const { return _image; }
    QString message() const;

Q_SIGNALS:
    // The picture or the failure is shown.
    void settled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showImage(QImage image, const QString& failure);
    void fit();

    QString _path;
    QImage _image;
    double _zoom = 1.0;
    QGraphicsScene* _scene = nullptr;
    QGraphicsView* _view = nullptr;
    QGraphicsPixmapItem* _item = nullptr;
    QLabel* _message = nullptr;
};

}  // namespace velmora
