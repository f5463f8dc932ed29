#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/core/event/socket_data.h"
#include "framework/models/chat/chat_data.h"
#include "framework/models/page_result.h"
#include "models/messages/dataflow_messages.h"
#include "models/nodes/config_node_data.h"
#include "models/warehouse/dwd_gpt_completions.h"

class QCheckBox;
class QPushButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace framework {
class AuthStore;
class KeyedCards;
class VirtualMasonryGrid;
class Paginator;
class TextEditingController;
class TrainNet;
}  // namespace framework
namespace models {
class UserApi;
}

namespace client {

class CompareApi;
class TaggingApi;

// The completion comparison of one record ("/records/compare/:tableId/:tableType"): the datasets
// of the account's records flow on the left, with the chosen dataset's models, temperature and
// system prompt and the build control; the dataset's logged completions of the record as cards
// on the right, 9 a page. "开始构建" checks the prompt, the temperature (a finite real from 0 to
// 1) and the models before it starts a build on the training node; the build's progress frames
// ("onSocketMsg_12", type 406) drive the control and a finished build reloads the first page.
// Listens from construction to destruction; failed loads leave the screen as it was. UI thread.
class CompareScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<TaggingApi> tagging;
        std::shared_ptr<CompareApi> compare;
        std::shared_ptr<framework::TrainNet> train;
        std::shared_ptr<models::UserApi> users;
    };

    CompareScreen(qint64 tableId, qint64 tableType, Services services, QWidget* parent = nullptr);
    ~CompareScreen() override;

    // The handler of a training frame (also what the bus calls).
    void onMessageReceived(const framework::SocketData& frame);
    // Picks a dataset as a tap on its entry does.
    void selectDataset(int index);
    // Runs "开始构建".
    void startBuild();

    // For tests and the screenshot: what the page shows.
    const QList<models::CompareDatasetNodeData>& datasets() const { return _datasets; }
    const std::optional<framework::PageResult<models::DwdGptCompletions>>& completions() const {
        return _completions;
    }
    const std::optional<framework::CompareChatData>& settings() const { return _settings; }
    framework::TextEditingController* temperature() const { return _temperature; }
    framework::TextEditingController* systemPrompt() const { return _systemPrompt; }
    QList<QCheckBox*> modelChecks() const { return _modelChecks; }
    QPushButton* buildButton() const { return _buildButton; }
    QLabel* progressLabel() const { return _progressLabel; }
    framework::Paginator* paginator() const { return _paginator; }
    QStackedWidget* completionsArea() const { return _completionsArea; }
    // The completion cards, keyed by the completion's id.
    framework::VirtualMasonryGrid* cardGrid() const { return _grid; }

private:
    void loadDatasets();
    void loadCompletions(qint64 page, bool logFailure);
    void showDatasets();
    void showCompletions();
    QWidget* completionCard(qsizetype index);
    void selectCompletion(qint64 id);
    void showBuildControl();
    int sideWidth() const;

    qint64 _tableId;
    qint64 _tableType;
    Services _services;
    qint64 _recordsTplId = -1;
    QList<models::CompareDatasetNodeData> _datasets;
    std::optional<framework::PageResult<models::DwdGptCompletions>> _completions;
    std::optional<framework::CompareChatData> _settings;
    std::optional<models::CompareDatasetNodeData> _selectedDataset;
    std::optional<qint64> _selectedCompletion;
    std::optional<models::PipelineProcessMessage> _progress;
    QList<bool> _modelFlags;
    quint64 _generation = 0;  // a dataset tap makes earlier replies stale

    framework::TextEditingController* _temperature;
    framework::TextEditingController* _systemPrompt;
    QWidget* _side;
    QVBoxLayout* _sideColumn;
    QList<QCheckBox*> _modelChecks;
    QPushButton* _buildButton;
    QLabel* _progressLabel;
    QStackedWidget* _completionsArea;
    framework::VirtualMasonryGrid* _grid;
    framework::KeyedCards* _cards;
    quint64 _cardsRevision = 0;
    framework::Paginator* _paginator;
    framework::EventBus::Handle _listener = 0;
};

}  // namespace client
