#pragma once

#include <QFrame>

#include "client/features/export/widgets/export_styles.h"
#include "models/export/export_metadata.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace client {

// The structure of one selected data type as an expandable card, collapsed at first: a
// leading icon, the bold title and a row of count pills; a tap on the header shows or hides
// the body. The subclasses fill the pills and the body. UI thread.
class MetadataCard : public QFrame {
    Q_OBJECT
public:
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QLabel* title() const { return _title; }
    QWidget* body() const { return _body; }

protected:
    MetadataCard(const QString& icon, const QString& title, const ExportHue& hue, QWidget* parent);
    void mouseReleaseEvent(QMouseEvent* event) override;
    QHBoxLayout* subtitleRow() const { return _subtitle; }
    QVBoxLayout* bodyLayout() const { return _bodyLayout; }
    // A wrap of chips "[key] text" in the hue (bold key in shade 700, shade 50 fill, shade 200
    // border), at most two lines of text each.
    QWidget* chipWrap(const QList<std::pair<QString, QString>>& chips, const ExportHue& hue,
                      int spacing);
    // The small title of a list inside the body.
    QWidget* sectionHeader(const QString& title, const QString& icon, const ExportHue& hue);
    // "还有 <n> 个<noun>..." in grey.
    QLabel* moreLine(qsizetype more, const QString& noun);

private:
    QWidget* _header;
    QLabel* _title;
    QHBoxLayout* _subtitle;
    QWidget* _body;
    QVBoxLayout* _bodyLayout;
};

// A clinical (or device-health) type: "<n> 字段"; expanded, chips "prop: label" for the first
// 15 headers, or "暂无字段信息". UI thread.
class TableMetadataCard : public MetadataCard {
    Q_OBJECT
public:
    TableMetadataCard(const QString& title, const QList<models::TableHeader>& headers,
                      const ExportHue& hue, QWidget* parent = nullptr);
};

// A questionnaire: "<n> 题目" and "<n> 维度"; expanded, the first 10 questions and the first
// 10 dimensions (orange), each list followed by how many more there are. UI thread.
class QuizMetadataCard : public MetadataCard {
    Q_OBJECT
public:
    QuizMetadataCard(const QString& title, const models::QuizMetadata& metadata,
                     const ExportHue& hue, QWidget* parent = nullptr);
};

// A form: "<n> 分类"; expanded, always "分类列表" and the first 15 categories ("未命名" without
// a text), then how many more there are. UI thread.
class FormMetadataCard : public MetadataCard {
    Q_OBJECT
public:
    FormMetadataCard(const QString& title, const models::FormMetadata& metadata,
                     const ExportHue& hue, QWidget* parent = nullptr);
};

}  // namespace client
