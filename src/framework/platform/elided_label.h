#pragma once

#include <QLabel>

namespace framework {

// A plain-text label that cuts its text with an ellipsis after `maxLines` lines at its current
// width; the text's own line breaks start new lines, a word wider than a line breaks inside, and
// text left out after the last line is marked by the ellipsis even when that line fits.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QString text, int maxLines = 1, QWidget* parent = nullptr);

    QString fullText() const { return _full; }
    void setFullText(const QString& text);
    int maxLines() const { return _maxLines; }
    // The text as shown now, cut where it does not fit.
    QString shownText() const { return text(); }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    QString _full;
    int _maxLines;
};

}  // namespace framework
