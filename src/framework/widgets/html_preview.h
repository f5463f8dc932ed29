#pragma once

#include <QString>
#include <QTextBrowser>

namespace framework {

// A static view of an HTML text. It runs no scripts and follows no links; of the resources the
// text names it loads only pictures: `data:` URLs and files inside the base folder (relative
// names resolved against it, links resolved before the check), each at most kMaxImageBytes and
// kMaxDecodedPixels. Remote addresses and other files stay empty. The full rendering is the
// system browser's. UI thread.
class HtmlPreview : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr qint64 kMaxImageBytes = 10 * 1024 * 1024;

    explicit HtmlPreview(QWidget* parent = nullptr);

    // Shows `html`; pictures resolve inside `baseFolder` (empty: files are refused).
    void setHtml(const QString& html, const QString& baseFolder);
    // Shows `html` again over the same base folder.
    void reloadWith(const QString& html);
    const QString& html() const { return _html; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString _html;
    QString _baseFolder;
};

}  // namespace framework
