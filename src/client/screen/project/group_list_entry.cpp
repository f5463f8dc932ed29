#include "client/screen/project/group_list_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "research/models/research_group.h"

namespace client {

GroupListEntry::GroupListEntry(const research::ResearchGroup& group, bool selected,
                               QStringList tags, int nameSize, std::function<void()> onTap,
                               QWidget* parent)
    : QFrame(parent), _onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(selected ? QStringLiteral("background: #E3F0FF; border-radius: 8px;")
                           : QStringLiteral("background: white; border-radius: 8px;"));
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

QScrollArea* groupListScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace client
