#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "client/features/resource/library_listing.h"
#include "client/features/resource/library_tab_stack.h"

namespace client {

class LibraryTileGrid;

// The "知识库" tab: the account's local knowledge bases as cards (newest first, as the host
// lists them), opened in the knowledge-library bench and reloaded after it closes; "新建知识库"
// when there are none. A failed load shows "本地知识库暂不可用" with "刷新"; a failed creation a
// snack bar. Answers reach the tab only while it lives. UI thread.
class KnowledgeBasesTab : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::function<QCoro::Task<QList<agent_benches::ZareveBenchLibrary>>()> load;
        // Opens the library's bench and ends when that page is closed.
        std::function<QCoro::Task<bool>(QString libraryId)> open;
        std::function<QCoro::Task<agent_benches::ZareveBenchLibrary>(
            agent_benches::ZareveBenchLibraryCreationRequest)>
            create;
        // Asks for a creation request; none when cancelled.
        std::function<QCoro::Task<std::optional<agent_benches::ZareveBenchLibraryCreationRequest>>(
            QWidget* parent)>
            askCreation;
        std::function<void(QString)> showSnackBar;
    };
    enum class State { loading, failed, empty, listed };

    explicit KnowledgeBasesTab(Services services, QWidget* parent = nullptr);

    // Lists again; an answer overtaken by a newer reload is dropped.
    void _reload();
    // Opens the library, then reloads.
    void _open(const QString& libraryId);
    // Asks for a request, creates the library and opens it, then reloads.
    void _create();
    // The local date "yyyy-MM-dd" of an ISO-8601 text, or the text unchanged.
    static QString _formatDate(const QString& text);

    State state() const { return _state; }
    const QList<agent_benches::ZareveBenchLibrary>& libraries() const { return _listing.items(); }
    LibraryTileGrid* grid() const { return _grid; }
    // The notice shown for `failed` or `empty`; null otherwise.
    ResourceUnavailable* notice() const { return _stack->notice(); }
    // The card of the i-th library (a new widget each call, as the grid makes it).
    QWidget* makeCard(qsizetype index);

private:
    void showState(State state);
    void openCreated(const QString& libraryId);

    Services _services;
    LibraryTabStack* _stack;
    LibraryTileGrid* _grid;
    State _state = State::loading;
    LibraryListing<agent_benches::ZareveBenchLibrary> _listing;
};

}  // namespace client
