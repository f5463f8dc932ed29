#pragma once

#include <QPlainTextEdit>

namespace quintarel {

// The code tabs' editor: a plain-text editor without wrapping, with a gutter of line numbers at
// its left that follows scrolling and the number of lines. A width change (a wider gutter, a
// drag) lays out no line anew (framework::resizeKeepingLayouts). UI thread.
class MurnCodeEditor : public QPlainTextEdit {
public:
    explicit MurnCodeEditor(QWidget* parent = nullptr);

    int gutterWidth() const;
    QWidget* gutter() const { return _gutter; }
    void paintGutter(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _gutter = nullptr;
    int _shownGutterWidth = 0;
};

}  // namespace quintarel
