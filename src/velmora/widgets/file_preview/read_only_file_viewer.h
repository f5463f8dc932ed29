#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QTabWidget;

namespace velmora {

// A tabbed read-only viewer of local files: images as pictures, ".csv" files as the CSV preview
// table (time cells as dates), anything else as plain text (UTF-8, the first `maxTextBytes`). Files
// are read off the UI thread; a file that is not a regular file, is over `maxFileBytes` (text
// beyond the cap is cut, images refused) or cannot be read shows why in its tab. An open file is
// selected again; with `maxTabs` tabs open the oldest is closed first. UI thread.
class ReadOnlyFileViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 maxTextBytes = 512 * 1024;
    static constexpr qint64 maxImageBytes = 40 * 1024 * 1024;

    explicit ReadOnlyFileViewer(int maxTabs = 8, QWidget* parent = nullptr);

    void openFile(const QString& path);

    QTabWidget* tabs() const { return _tabs; }
    // The paths of the open tabs, in tab order.
    QList<QString> openPaths() const;
    QString currentPath() const;

Q_SIGNALS:
    // A tab finished loading (its text or picture is shown, or why not).
    void fileLoaded(const QString& path);

private:
    void closeOldest();

    int _maxTabs;
    QTabWidget* _tabs = nullptr;
    // Open order, oldest first.
    QList<QString> _opened;
};

}  // namespace velmora
