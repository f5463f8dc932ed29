#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "quintarel/widgets/file/models/murn_file_entry.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QTextBrowser;
class QToolButton;
class QVBoxLayout;

namespace quintarel {

enum class MdViewMode { edit, preview };
enum class HtmlViewMode { code, preview };
// "_MdViewMode.edit", "_HtmlViewMode.preview", ….
QString mdViewModeText(MdViewMode mode);
QString htmlViewModeText(HtmlViewMode mode);

// One open file of the detail panel. `lastAccessed` orders the tabs by the last replacement of
// their record (opening, loading, mode switches, re-opening; selecting a chip does not).
struct MurnOpenTab {
    QString id;
    MurnFileEntry entry;
    std::optional<QString> content;
    bool isLoading = false;
    std::optional<QString> errorMessage;
    QImage image;
    MdViewMode mdViewMode = MdViewMode::preview;
    HtmlViewMode htmlViewMode = HtmlViewMode::preview;
    quint64 lastAccessed = 0;
    // The tab's read-only source views, owned by the panel.
    QPlainTextEdit* codeController = nullptr;
    QPlainTextEdit* mdEditController = nullptr;
    QTextBrowser* webViewController = nullptr;

    QString ext() const { return entry.extension(); }
    bool isImage() const;
    bool isMd() const;
    bool isHtml() const;
    bool isCode() const;
};

// The file detail panel of a Murn chat: files picked in the browsers, one tab each (at most
// maxTabs; opening one more closes the tab replaced longest ago), shown as a picture, markdown
// (preview, or its source), HTML (a page without scripts, links or remote content, or its source),
// highlighted code (only the lines shown are coloured) or plain text. Every view is read-only:
// text can be selected and copied, never typed; a closed tab's memory goes back to the system. Copy
// and "在外部打开" act on the active tab. Files are read on a worker (at most
// framework::kMaxEditorFileBytes, strict UTF-8). onClose runs when the last tab closes. UI thread.
class MurnFileDetailPanelState : public MurnFileDetailPanel {
    Q_OBJECT
public:
    explicit MurnFileDetailPanelState(MurnFileDetailOptions options, QWidget* parent = nullptr);
    ~MurnFileDetailPanelState() override;

    void _openEntry(const MurnFileEntry& entry) override;
    void openEntry(const MurnFileEntry& entry) { _openEntry(entry); }
    void _closeTab(const QString& id);
    void _closeAllTabs();
    void _copyContent(const QString& id);
    void _openExternal(const QString& id);
    // Flips the markdown or HTML view of a tab.
    void toggleViewMode(const QString& id);
    void activate(const QString& id);

    const QList<MurnOpenTab>& tabs() const { return _tabs; }
    const MurnOpenTab* tab(const QString& id) const;
    const std::optional<QString>& activeTabId() const { return _activeTabId; }
    QTabBar* tabBar() const { return _tabBar; }
    QToolButton* closeAllButton() const { return _closeAll; }
    // The widget the active tab shows now.
    QWidget* currentView() const;

Q_SIGNALS:
    // A tab's read ended (content, picture or error applied).
    void tabLoaded(const QString& id);

private:
    MurnOpenTab* find(const QString& id);
    void _updateTab(const QString& id, const std::function<void(MurnOpenTab&)>& change);
    void _loadContent(const QString& id);
    void _initControllers(MurnOpenTab& tab);
    QPlainTextEdit* _makeCodeController(const QString& content, const QString& ext);
    void _evictOldest();
    void disposeTab(MurnOpenTab& tab);
    void render();
    QWidget* buildContent(MurnOpenTab& tab);
    QWidget* buildActionBar(MurnOpenTab& tab, QWidget* parent);
    QWidget* buildTextView(const QString& text, QWidget* parent);

    MurnFileDetailOptions _options;
    QList<MurnOpenTab> _tabs;
    std::optional<QString> _activeTabId;
    quint64 _clock = 0;
    QStackedWidget* _stack = nullptr;
    QWidget* _emptyState = nullptr;
    QWidget* _tabsPage = nullptr;
    QTabBar* _tabBar = nullptr;
    QToolButton* _closeAll = nullptr;
    QVBoxLayout* _contentColumn = nullptr;
    QWidget* _content = nullptr;
    bool _rendering = false;
};

}  // namespace quintarel
