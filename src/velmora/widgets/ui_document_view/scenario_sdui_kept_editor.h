#pragma once

#include <QString>

class QLineEdit;
class QMetaObject;
class QPlainTextEdit;
class QWidget;

namespace velmora::sdui {

// Editors outlive rebuilds of their node, so typing keeps focus, cursor, selection and input
// method state. The document view of the current build keeps them by `key` (the node path,
// plus the field key in a field tile). UI thread.

// The editor kept under `key` when it is a `type`, moved under `parent` (with its focus); null
// when there is none, or outside a document view's build.
QWidget* takeKeptEditor(const QString& key, const QMetaObject& type, QWidget* parent);
template <class T>
T* takeKeptEditor(const QString& key, QWidget* parent) {
    return static_cast<T*>(takeKeptEditor(key, T::staticMetaObject, parent));
}
// Hands the editor to the current build's view under `key`; nothing outside a view's build.
void keepEditor(const QString& key, QWidget* editor);

// Sets the text only when it differs, with the editor's signals blocked, so an echo of what
// the user typed leaves the cursor where it is. True when the text was changed.
bool setTextQuietly(QLineEdit* editor, const QString& text);
bool setTextQuietly(QPlainTextEdit* editor, const QString& text);

}  // namespace velmora::sdui
