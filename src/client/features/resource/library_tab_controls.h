#pragma once

#include <QString>

class QFrame;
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
// A centred progress indicator.
QWidget* libraryBusyView(QWidget* parent);
// The style sheet of a card frame named `objectName`: white, rounded, a light border.
QString libraryCardStyle(const QString& objectName);
// The white rounded frame of a card, named `objectName`.
QFrame* libraryCardFrame(const QString& objectName, QWidget* parent = nullptr);
// A plain-text label cut with an ellipsis after `maxLines` lines.
QLabel* libraryTextLabel(const QString& text, int maxLines, const QString& style, QWidget* parent);

}  // namespace client
