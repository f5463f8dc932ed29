#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "client/data/models/clinical_requests.h"
#include "client/data/models/scoring_records.h"
#include "framework/models/record/patient_record_selected.h"
#include "framework/platform/keyed_cards.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace chat {
class ChatMgr;
}
namespace framework {
class TermHighlightText;
class VirtualMasonryGrid;
}  // namespace framework

namespace client {

class ResearchApi;
class ScoringApi;
class ScoringRecordSelection;
class ScoringStore;
class TaskBoardApi;

// "/scoring/bench", "病历评分": one admission record scored item by item. The left column is
// the record panel; the middle one the current property's dimensions with their yes/no items,
// saved passages, a summary and the property's text with the saved passages marked; the right
// one the record's expert scorings ("专家评分记录") and the model's ("AI评分结果").
// Every verdict is saved at once. The configuration is loaded into the store when it holds none
// and kept there; the bench adopts the store's selected record once it has it. A reply is
// applied only while the bench still shows the record and property it was asked for (and, for
// the expert scorings, only the newest load), so a late reply never lands on another record's
// items. When the whole record counts as scored, the store's task (when there is one) is
// finished once. UI thread.
class ScoringBench : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ScoringStore> store;
        std::shared_ptr<ScoringApi> scoring;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<TaskBoardApi> taskBoards;
        std::shared_ptr<chat::ChatMgr> chat;
    };

    explicit ScoringBench(Services services, QWidget* parent = nullptr);
    ~ScoringBench() override;

    // The record panel's callbacks.
    void onSelectedRecord(const framework::PatientRecordSelected& record);
    void onSelectedDim(const framework::PatientRecordSelected& record);
    void onSelectedText(const framework::PatientRecordSelected& record);

    // The item actions, by position in the current dimension list, as their controls run them.
    void tapItem(int dim, int item);
    void chooseVerdict(int dim, int item, bool yes);
    void savePassage();
    void cancelPassage();
    void deletePassage(int dim, int item, const QString& passage);
    void setExpanded(bool expanded);
    void refreshScoring();
    void refreshAutomaticScoring();

    // "+s 分 m 项未评" over the current dimension list: the points of its "是" verdicts and
    // its unscored items, tallied as the dimension subtitles are.
    QString manualScoreDesc() const;
    // No item of the current dimension list is unscored.
    bool isFinished() const;
    // "共n项 +s分 m项未评" of one dimension.
    static QString dimensionSubtitle(const models::ScoreDimItemsInfo& dim);
    // A real as the bench prints it: a whole value keeps one decimal zero (2 as "2.0").
    static QString realText(double value);

    const framework::PatientRecordSelected& currentRecord() const { return _record; }
    const QString& currentProp() const { return _prop; }
    const QString& sectionText() const { return _sectionText; }
    const QStringList& markedTerms() const { return _markedTerms; }
    const QString& selectedItemKey() const { return _selectedItemKey; }
    bool isEditing() const { return _editing; }
    const QString& passage() const { return _passage; }
    const QList<models::ScoreDimItemsInfo>& dimensions() const;
    const ScoringConfig& configuration() const { return _config; }
    const QList<DwdScoringManual>& expertScorings() const { return _experts; }
    const QList<DwdScoringAutomatic>& modelScorings() const { return _automatics; }
    ScoringRecordSelection* recordPanel() const { return _panel; }
    QLabel* dimensionHeading() const { return _heading; }
    QLabel* summary() const { return _summary; }
    QTabBar* resultTabs() const { return _tabs; }
    framework::TermHighlightText* sectionView() const { return _sectionView; }
    // The current item controls, rebuilt with the column.
    QWidget* dimensionList() const;
    QLineEdit* passageEditor() const { return _passageEditor; }
    // The result tabs' columns: "刷新" and the expert scorings' cards, and the model's.
    framework::VirtualMasonryGrid* expertGrid() const { return _expertGrid; }
    framework::VirtualMasonryGrid* automaticGrid() const { return _automaticGrid; }

private:
    struct Tally {
        double points = 0;
        int unscored = 0;
    };
    static Tally tally(const QList<models::ScoreDimItemInfo>& items);

    struct Stamp {
        quint64 generation;
        qint64 tableId;
        QString prop;
    };

    void start();
    void reset();
    void applyScorings();
    void save(int dim, int item, const QString& passage);
    void checkSwitchFinishTask();
    models::ScoreDimItemInfo* itemAt(int dim, int item);
    models::ScoreDimItemInfo* itemByKey(const QString& prop, const QString& key);
    QList<models::ScoreDimItemsInfo>* mutableDimensions();
    DwdScoringListRequest listRequest(const QString& prop) const;
    Stamp stamp() const;
    bool isCurrent(const Stamp& stamp) const;

    // Widgets (scoring_bench_layout.cpp).
    QWidget* buildDimensionColumn();
    QWidget* buildResults();
    void rebuild();
    // Only the dimension column: item actions and passages leave the result tabs as they are.
    void rebuildDimensions();
    void rebuildResults();
    // An item of the expert column: the refresh bar, the placeholder or a scoring's card.
    QWidget* expertItem(const framework::KeyedCards::Entry& entry);
    QWidget* itemCard(int dim, int item);
    void scrollDimensionsToTop();

    Services _services;
    framework::PatientRecordSelected _record;
    QString _prop;
    QString _sectionText;
    QString _pendingPassage;
    ScoringConfig _config;
    QList<DwdScoringManual> _experts;
    QList<DwdScoringAutomatic> _automatics;
    QHash<QString, DwdScoringManual> _byKey;
    QStringList _savedPassages;
    QStringList _markedTerms;
    QString _selectedItemKey;
    bool _expanded = false;
    bool _editing = false;
    QString _passage;
    quint64 _generation = 0;
    quint64 _loads = 0;
    QSet<qint64> _openDimensions;
    QSet<qint64> _finishedTasks;

    ScoringRecordSelection* _panel = nullptr;
    QLabel* _heading = nullptr;
    QScrollArea* _dimensionScroll = nullptr;
    QLabel* _summary = nullptr;
    QToolButton* _expand = nullptr;
    QWidget* _sectionCard = nullptr;
    framework::TermHighlightText* _sectionView = nullptr;
    QLabel* _note = nullptr;
    QLineEdit* _passageEditor = nullptr;
    QTabBar* _tabs = nullptr;
    QStackedWidget* _tabPages = nullptr;
    framework::VirtualMasonryGrid* _expertGrid = nullptr;
    framework::VirtualMasonryGrid* _automaticGrid = nullptr;
    // A new revision of every result card each time the results are shown again.
    quint64 _resultsShown = 0;
};

}  // namespace client
