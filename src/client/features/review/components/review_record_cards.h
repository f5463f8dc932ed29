#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "client/data/models/inquiry_records.h"
#include "client/data/models/scoring_records.h"

class QPushButton;
class QVBoxLayout;

namespace client {

class ResearchApi;

// The stored review records of a record, as the benches list them. Deleting asks "是否删除？"
// and, once the server has deleted, shows "删除成功" and runs `onChanged`; a refused deletion
// leaves the card as it was. Times show as "yyyy-MM-dd HH:mm:ss.zzz". UI thread.

// One inquiry dialogue: code and input, the output (2 lines, "更多"/"收回"), and edit/save. A
// save is sent only when input and output are both filled; the card then shows what the
// server keeps: the saved texts after "保存成功", the stored ones when nothing was sent or the
// save failed.
class RecordInquiryCard : public QWidget {
    Q_OBJECT
public:
    RecordInquiryCard(DwdRecordInquiry inquiry, std::shared_ptr<ResearchApi> api,
                      std::function<void()> onChanged, QWidget* parent = nullptr);

    const DwdRecordInquiry& shown() const { return _stored; }
    bool isEditing() const { return _editing; }
    // The edited texts while editing.
    void setEditedTexts(const QString& input, const QString& output);
    // Runs with the stored record after each save the server took, so a list that makes its
    // cards again from its records shows the saved texts.
    void setOnSaved(std::function<void(const DwdRecordInquiry&)> onSaved) {
        _onSaved = std::move(onSaved);
    }
    QPushButton* editButton() const { return _edit; }
    QPushButton* deleteButton() const { return _delete; }

private:
    void rebuild();
    void toggleEditing();

    DwdRecordInquiry _stored;
    DwdRecordInquiry _edited;
    std::shared_ptr<ResearchApi> _api;
    std::function<void()> _onChanged;
    std::function<void(const DwdRecordInquiry&)> _onSaved;
    bool _editing = false;
    QVBoxLayout* _column;
    QPushButton* _edit = nullptr;
    QPushButton* _delete = nullptr;
};

// One expert scoring: "[property]", its quoted passages, "+score" and the item, and delete.
class ScoringManualCard : public QWidget {
    Q_OBJECT
public:
    ScoringManualCard(DwdScoringManual scoring, std::shared_ptr<ResearchApi> api,
                      std::function<void()> onChanged, QWidget* parent = nullptr);

    // "+1.0" above 0, else "+0".
    static QString scoreText(double score);
    QPushButton* deleteButton() const { return _delete; }

private:
    DwdScoringManual _scoring;
    std::shared_ptr<ResearchApi> _api;
    std::function<void()> _onChanged;
    QPushButton* _delete;
};

// One model scoring: its input and output, read-only, without the score.
class ScoringAutomaticCard : public QWidget {
    Q_OBJECT
public:
    explicit ScoringAutomaticCard(const DwdScoringAutomatic& scoring, QWidget* parent = nullptr);
};

}  // namespace client
