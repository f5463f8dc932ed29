#pragma once

#include <QColor>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace client {

// The link texts of an ExpandableText.
struct ExpandableTextLinks {
    QString expand = QStringLiteral("展开");
    QString collapse = QStringLiteral("收起");
};

// A text cut after a number of lines at the current width: the last shown line ends with
// "… " and the expand link; expanded, the whole text ends with the collapse link. A text that
// fits shows no link. Lines are measured with QTextLayout, kept for the last few widths asked
// and measured again when the text, the font or the state changes; the height follows the width
// (heightForWidth). UI thread.
class ExpandableText : public QWidget {
    Q_OBJECT
public:
    using Links = ExpandableTextLinks;

    ExpandableText(QString text, int maxLines, Links links = {}, QWidget* parent = nullptr);
    ~ExpandableText() override;

    const QString& text() const { return _text; }
    void setText(const QString& text);
    void setTextColor(const QColor& color);
    bool isExpanded() const { return _expanded; }
    void setExpanded(bool expanded);
    // Whether the text needs more lines than allowed at the current width.
    bool isCut() const;
    // The link shown now ("" when none) and where it is, in widget coordinates.
    QString linkText() const;
    QRect linkRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Measured;
    const Measured& measure(int width) const;
    void invalidate();

    QString _text;
    int _maxLines;
    Links _links;
    QColor _color;
    bool _expanded = false;
    static constexpr size_t kKeptWidths = 3;
    mutable std::vector<std::unique_ptr<Measured>> _measured;  // the oldest first
};

}  // namespace client
