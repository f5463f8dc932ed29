#pragma once

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "framework/platform/unsaved_work.h"
#include "quintarel/models/memory_sections.h"
#include "quintarel/widgets/murn_page_services.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace widgets {
class DriskMarkdown;
}

namespace quintarel {

// "工作笔记": the active Murn's MEMORY.md as notes grouped by section (every section starts
// collapsed), its fill level against 2200 characters, adding a note and deleting notes (each
// after a red-buttoned question; a row also deletes by a swipe towards the start or Delete), and
// a "用户画像" tab with USER.md. Everything follows MurnAssetStore::memoryContent. A delete keeps
// a snapshot of the old text first and writes the remaining notes back section by section; a
// refused write shows "保存失败：" and the reason, and a refused add keeps the field and its
// text. A note typed into the shown add field and not yet added is unsaved work ("笔记").
// Without an asset store both tabs say "Murn 模块未初始化". UI thread.
class MemoryEditorPage : public QWidget {
    Q_OBJECT
public:
    explicit MemoryEditorPage(MurnPageServices services, QWidget* parent = nullptr);

    // Red above 0.9 of the capacity, the main colour above 0.7, else green.
    static QColor capacityColor(qsizetype characters);
    // The notes as MEMORY.md text that parses back to the same notes under the same sections:
    // per section in display order "## " + its label and "- " + each one-line note; a note of
    // several lines under a heading of its own with its lines unchanged.
    static QString serializeEntries(const QList<MemoryEntry>& entries);

    QTabBar* tabBar() const { return _tabs; }
    // Null without an asset store.
    QToolButton* infoButton() const { return _info; }
    QToolButton* addButton() const { return _add; }
    QPlainTextEdit* addField() const { return _addController; }
    QToolButton* saveButton() const { return _save; }
    QToolButton* cancelButton() const { return _cancel; }
    QLabel* capacityFigure() const { return _figure; }
    QProgressBar* capacityBar() const { return _bar; }
    QWidget* emptyState() const { return _empty; }
    bool isSaving() const { return _saving; }
    bool isAddFieldShown() const { return _showAddField; }
    const std::set<MemorySection>& expandedSections() const { return _expandedSections; }
    // The header of a shown section group, or null.
    QWidget* sectionHeader(MemorySection section) const;
    // The delete buttons of the shown notes, in display order.
    const QList<QToolButton*>& deleteButtons() const { return _deleteButtons; }

    void toggleSection(MemorySection section);
    void _addEntry();
    void _deleteStructuredEntry(const MemoryEntry& entry);
    // True only when the user chose "删除".
    QCoro::Task<bool> _confirmDelete();
    void _showCapacityInfo();

private:
    QWidget* buildMemoryTab();
    QWidget* buildProfileTab();
    void rebuild();
    QWidget* makeGroup(MemorySection section, const QList<MemoryEntry>& entries, QWidget* parent);
    QWidget* makeRow(const MemoryEntry& entry, QWidget* parent);
    void askDelete(const MemoryEntry& entry, std::function<void()> onNo);
    void setSaving(bool saving);
    void setAddFieldShown(bool shown);
    void markUnsaved();

    MurnPageServices _services;
    bool _saving = false;
    bool _showAddField = false;
    std::set<MemorySection> _expandedSections;
    QTabBar* _tabs = nullptr;
    QStackedWidget* _pages = nullptr;
    QToolButton* _info = nullptr;
    QToolButton* _add = nullptr;
    QLabel* _figure = nullptr;
    QProgressBar* _bar = nullptr;
    QWidget* _groupsHost = nullptr;
    QVBoxLayout* _groups = nullptr;
    QWidget* _scroll = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _addBar = nullptr;
    QPlainTextEdit* _addController = nullptr;
    QToolButton* _save = nullptr;
    QToolButton* _cancel = nullptr;
    QWidget* _saveSpinner = nullptr;
    std::map<MemorySection, QWidget*> _headers;
    QList<QToolButton*> _deleteButtons;
    framework::UnsavedWork _unsaved{QStringLiteral("笔记"), this};
};

}  // namespace quintarel
