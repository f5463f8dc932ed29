#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "framework/models/lobby/nav_content_node_data.h"
#include "framework/models/user/user_data.h"

class QVBoxLayout;

namespace client {

// One navigation tree of a subject page: "随访阶段" with a chip per follow-up phase (unless not
// `phased`), an optional block below it (the issued tasks), and the tree's categories of entry
// cards, each card with its records and its action label (no button without one). "暂无数据"
// without categories. Rebuilt by setContent, but for the chips of unchanged phases, which are
// only restyled, so a chip chosen by a click keeps the keyboard; it reports taps and does nothing
// itself. UI thread.
class NavEntryView : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        framework::NavContentNodeData node;
        QString actionText;
        QList<framework::UserData> records;  // newest first
    };
    struct Category {
        QString text;
        QList<Entry> entries;
    };
    struct Phases {
        QStringList codes;
        int current = 0;
        qint64 baseTime = 0;  // below 1: the chips show "--"
    };

    explicit NavEntryView(QWidget* block = nullptr, bool phased = true, QWidget* parent = nullptr);

    void setContent(const Phases& phases, const QList<Category>& categories);
    // The chips' texts, in order; none unless phased.
    QStringList chipTexts() const;
    QList<QWidget*> entryCards() const { return _entryCards; }

Q_SIGNALS:
    void phaseChosen(int index);
    void entryTapped(const framework::NavContentNodeData& entry);

private:
    void setPhases(const Phases& phases);

    QWidget* _block;
    bool _phased;
    QWidget* _strip;
    QWidget* _categories;
    QList<QWidget*> _chips;
    QList<QWidget*> _entryCards;
};

}  // namespace client
