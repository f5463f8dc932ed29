#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace client {

// The small parts the resource library's tabs share. UI thread.

// A search field with a search icon and `hint`.
QLineEdit* librarySearchField(const QString& hint, QWidget* parent);
// The icon button with the tooltip "刷新".
QToolButton* libraryRefreshButton(QWidget* parent);
// The row over a tab's grid: `leading` when given, a search field with `hint` and "刷新"; Enter
// in the field and the button run `reload`.
struct LibrarySearchRow {
    QHBoxLayout* layout;
    QLineEdit* search;
    QToolButton* refresh;
};
LibrarySearchRow librarySearchRow(const QString& hint, QWidget* leading, QWidget* parent,
                                  const std::function<void()>& reload);
// The object names of the library's card frames.
inline const QString kKnowledgeBaseCard = QStringLiteral("knowledgeBaseCard");
inline const QString kImageTileCard = QStringLiteral("libraryImageTile");
inline const QString kMediaRowCard = QStringLiteral("libraryMediaRow");
inline const QString kConfigCard = QStringLiteral("libraryConfigCard");
// A card's frame: white, rounded by 12, a light border. Painted directly: a style sheet on the
// card or its list costs milliseconds a frame while a grid scrolls.
class LibraryCardFrame : public QFrame {
public:
    explicit LibraryCardFrame(const QString& objectName, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
QFrame* libraryCardFrame(const QString& objectName, QWidget* parent = nullptr);

// How a card's text looks: a font rather than a style sheet per label; a secondary line takes
// the theme's hint colour through its "kitRole" property.
struct LibraryTextStyle {
    int pixelSize = 13;
    bool bold = false;
    bool secondary = false;
};
// A plain-text label cut with an ellipsis after `maxLines` lines.
QLabel* libraryTextLabel(const QString& text, int maxLines, const LibraryTextStyle& style,
                         QWidget* parent);

}  // namespace client
