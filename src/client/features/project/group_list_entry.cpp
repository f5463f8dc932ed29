#include "client/features/project/group_list_entry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/picker_keys.h"
#include "models/research/research_group.h"

namespace client {

GroupListEntry::GroupListEntry(const models::ResearchGroup& group, bool selected, QStringList tags,
                               int nameSize, std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), _onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("groupListEntry"));
    setStyleSheet(QStringLiteral("#groupListEntry { background: %1; border-radius: 8px; "
                                 "border: 2px solid transparent; }"
                                 "#groupListEntry:focus { border-color: #438AFF; }")
                      .arg(selected ? QStringLiteral("#E3F0FF") : QStringLiteral("white")));
    auto* column = new QVBoxLayout(this);
    auto* name = new framework::ElidedLabel(group.name, 1, this);
    name->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold; font-size: %2px;")
            .arg(group.status == 1 ? QStringLiteral("#4CAF50") : QStringLiteral("grey"))
            .arg(nameSize));
    column->addWidget(name);
    column->addWidget(new framework::ElidedLabel(group.description.value_or(QString()), 1, this));
    if (!tags.isEmpty()) {
        auto* row = new QHBoxLayout;
        for (const QString& text : tags) {
            auto* tag = new QLabel(text, this);
            tag->setStyleSheet(QStringLiteral(
                "background: #E3F0FF; color: #438AFF; border-radius: 4px; padding: 1px 6px;"));
            row->addWidget(tag);
        }
        row->addStretch();
        column->addLayout(row);
    }
    column->addWidget(
        new QLabel(group.startTimeStr() + QStringLiteral(" - ") + group.endTimeStr(), this));
}

void GroupListEntry::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && _onTap) _onTap();
}

void GroupListEntry::keyPressEvent(QKeyEvent* event) {
    if (framework::isActivationKey(*event) && _onTap) {
        event->accept();
        _onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

QScrollArea* groupListScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    // The entries take the focus; the area itself would be a Tab stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace client
