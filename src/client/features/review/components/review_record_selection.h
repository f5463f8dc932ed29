#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/models/record/patient_record_selected.h"

class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace chat {
class ChatMgr;
}
namespace framework {
class RunningBorder;
}

namespace client {

class ClinicalReviewStore;
class ResearchApi;

// The record column of the scoring and dialogue benches: the store's record section by
// section, a field to switch to another admission by its id ("切换") and "AI评分", which asks
// the last joined room for the model's scoring of the record. Tapping a section reports it
// whole (onSelectedDim); every selection change of at least `minPassage` characters in a
// section reports the passage (onSelectedText); a switch reports the new admission
// (onSelectedRecord). The panel is rebuilt when the store's record, sections or patient
// summary change; a new selected property only restyles the sections, so a drag is never
// interrupted. An id that is not 1 to 18 digits is refused with "请输入病例 ID". A subclass
// builds the panel (rebuild) once it is constructed, so its hooks take part. UI thread.
class ReviewRecordSelection : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(const framework::PatientRecordSelected&)>;
    struct Callbacks {
        Callback onSelectedDim;
        Callback onSelectedText;
        Callback onSelectedRecord;
    };
    struct Services {
        std::shared_ptr<ClinicalReviewStore> store;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<chat::ChatMgr> chat;
    };

    ReviewRecordSelection(Services services, Callbacks callbacks, int minPassage,
                          QWidget* parent = nullptr);

    // The actions of the buttons and sections, as they run them.
    void preScoring();
    void preExchange();
    void tapSection(const QString& prop);

    const QString& selectedProp() const { return _selectedProp; }
    QLineEdit* recordId() const { return _recordId; }
    QPushButton* scoringButton() const { return _scoring; }
    // The section of a property; nullptr when the record has none.
    QTextEdit* section(const QString& prop) const { return _sections.value(prop); }
    framework::RunningBorder* border(const QString& prop) const { return _borders.value(prop); }
    // "(n字)" of the chief complaint: its length, less 3 when it holds "主诉：".
    static int chiefComplaintLength(const QString& text);

protected:
    // Whether the selected section's border runs (an item wants evidence from it).
    virtual bool wantsEvidence() const { return false; }
    // The "记录时间: " line's text; none shows no line.
    virtual std::optional<QString> recordTime() const { return std::nullopt; }
    // What follows the sections (nothing by default).
    virtual QWidget* footer() { return nullptr; }
    void rebuild();
    void restyle();

private:
    void onSelection(const QString& prop, QTextEdit* view);
    framework::PatientRecordSelected recordFor(const QString& prop, const QString& text) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Services _services;
    Callbacks _callbacks;
    int _minPassage;
    QString _selectedProp;
    QLineEdit* _recordId;
    QPushButton* _scoring = nullptr;
    QVBoxLayout* _body;
    QHash<QString, QTextEdit*> _sections;
    QHash<QString, framework::RunningBorder*> _borders;
};

}  // namespace client
