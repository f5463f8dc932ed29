#include "client/screen/export/widgets/data_type_tab_section.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "client/screen/export/controllers/export_controller.h"
#include "client/screen/export/widgets/selectable_chip.h"
#include "framework/platform/flow_layout.h"

namespace client {

namespace {

struct Item {
    qint64 id;
    QString label;
};

QColor kindColor(DataTypeTabSection::Kind kind) {
    switch (kind) {
        case DataTypeTabSection::quiz:
            return QColor(0x2196F3);
        case DataTypeTabSection::form:
            return QColor(0x4CAF50);
        case DataTypeTabSection::device:
            return QColor(0x9C27B0);
        case DataTypeTabSection::clinical:
            return QColor(0xFF9800);
    }
    return QColor(0x2196F3);
}

// Up to `limit` lines of a structure, then how many more there are.
QString listed(const QStringList& lines, int limit, const QString& noun) {
    QString out = lines.mid(0, limit).join(QStringLiteral("  "));
    if (lines.size() > limit)
        out += QStringLiteral("  还有 %1 个%2...").arg(lines.size() - limit).arg(noun);
    return out;
}

QString structureOf(const ExportController& c, DataTypeTabSection::Kind kind) {
    QStringList cards;
    switch (kind) {
        case DataTypeTabSection::quiz:
            for (qint64 id : c.selectedQuizIds) {
                if (!c.quizMetadata.contains(id)) continue;
                const auto& m = c.quizMetadata[id];
                QStringList questions, dims;
                for (const auto& q : m.quizList)
                    questions.append(QStringLiteral("[%1] %2").arg(q.nodeId).arg(q.text));
                for (const auto& d : m.dimList)
                    dims.append(QStringLiteral("[%1] %2").arg(d.dimId, d.text));
                cards.append(QStringLiteral("%1  %2 题目  %3 维度\n题目列表: %4\n维度列表: %5")
                                 .arg(m.text)
                                 .arg(m.quizList.size())
                                 .arg(m.dimList.size())
                                 .arg(listed(questions, 10, QStringLiteral("题目")),
                                      listed(dims, 10, QStringLiteral("维度"))));
            }
            break;
        case DataTypeTabSection::form:
            for (qint64 id : c.selectedFormIds) {
                if (!c.formMetadata.contains(id)) continue;
                const auto& m = c.formMetadata[id];
                QStringList items;
                for (const auto& i : m.categories) {
                    items.append(QStringLiteral("[%1] %2").arg(i.nodeId).arg(
                        i.text && !i.text->isEmpty() ? *i.text : QStringLiteral("未命名")));
                }
                cards.append(QStringLiteral("%1  %2 分类\n分类列表: %3")
                                 .arg(m.text)
                                 .arg(m.categories.size())
                                 .arg(listed(items, 15, QStringLiteral("分类"))));
            }
            break;
        case DataTypeTabSection::device:
        case DataTypeTabSection::clinical: {
            const bool isDevice = kind == DataTypeTabSection::device;
            const QList<qint64>& selected =
                isDevice ? c.selectedDeviceHealthDataTypes : c.selectedPatientDataTypes;
            for (qint64 type : selected) {
                const auto headers = isDevice ? c.deviceHealthMetadata.value(type).headers
                                              : c.patientMetadata.value(type).headers;
                QStringList fields;
                for (const auto& h : headers)
                    fields.append(h.prop + QStringLiteral(": ") + h.label);
                cards.append(QStringLiteral("类型 %1  %2 字段\n%3")
                                 .arg(type)
                                 .arg(headers.size())
                                 .arg(fields.isEmpty()
                                          ? QStringLiteral("暂无字段信息")
                                          : fields.mid(0, 15).join(QStringLiteral("  "))));
            }
            break;
        }
    }
    return cards.isEmpty() ? QString()
                           : QStringLiteral("数据类型结构\n") + cards.join(QStringLiteral("\n\n"));
}

}  // namespace

DataTypeTabSection::DataTypeTabSection(QWidget* parent)
    : QWidget(parent), _tabs(new QTabBar(this)), _pages(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_tabs);
    layout->addWidget(_pages);
    for (const QString& name : {QStringLiteral("问卷"), QStringLiteral("表单"),
                                QStringLiteral("设备数据"), QStringLiteral("临床数据")}) {
        _tabs->addTab(name);
        auto* page = new QWidget(_pages);
        new QVBoxLayout(page);
        _pages->addWidget(page);
    }
    connect(_tabs, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);
}

QWidget* DataTypeTabSection::page(Kind kind) const { return _pages->widget(kind); }

void DataTypeTabSection::refresh(const ExportController& c, bool enabled) {
    for (Kind kind : {quiz, form, device, clinical}) {
        QList<Item> offered;
        QList<qint64> selected;
        QString loading;
        switch (kind) {
            case quiz:
                for (const auto& config : c.filteredQuizConfigs())
                    offered.append({config.id, config.name});
                selected = c.selectedQuizIds;
                if (c.isLoadingQuizzes) loading = QStringLiteral("正在加载问卷...");
                if (c.quizError) loading = *c.quizError;
                break;
            case form:
                for (const auto& config : c.filteredFormConfigs())
                    offered.append({config.id, config.name});
                selected = c.selectedFormIds;
                if (c.isLoadingForms) loading = QStringLiteral("正在加载表单...");
                if (c.formError) loading = *c.formError;
                break;
            case device:
                for (const auto& option : c.deviceHealthDataTypes)
                    offered.append({option.type, option.label});
                selected = c.selectedDeviceHealthDataTypes;
                break;
            case clinical:
                for (const auto& option : c.patientDataTypes)
                    offered.append({option.type, option.label});
                selected = c.selectedPatientDataTypes;
                if (c.isLoadingPatientMetadata) loading = QStringLiteral("正在加载临床数据类型...");
                break;
        }
        QWidget* page = _pages->widget(kind);
        QLayout* layout = page->layout();
        // Later: a chip may be the sender of the click that asked for this refresh.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        int count = 0;
        for (const Item& item : offered) count += selected.contains(item.id) ? 1 : 0;
        auto* heading = new QLabel(
            QStringLiteral("%1 %2/%3").arg(_tabs->tabText(kind)).arg(count).arg(offered.size()),
            page);
        layout->addWidget(heading);
        if (!loading.isEmpty()) layout->addWidget(new QLabel(loading, page));
        if (offered.isEmpty() && loading.isEmpty()) {
            layout->addWidget(new QLabel(QStringLiteral("暂无可用数据类型"), page));
        }
        auto* all = new QPushButton(count == offered.size() && count > 0
                                        ? QStringLiteral("已选择全部数据类型")
                                        : QStringLiteral("全选"),
                                    page);
        all->setEnabled(enabled && !offered.isEmpty());
        connect(all, &QPushButton::clicked, this,
                [this, kind] { Q_EMIT selectAllRequested(kind); });
        layout->addWidget(all);
        auto* chips = new QWidget(page);
        auto* flow = new framework::FlowLayout(8, 8, chips);
        for (const Item& item : offered) {
            auto* chip = new SelectableChip(item.label, kindColor(kind), chips);
            chip->setSelected(selected.contains(item.id));
            chip->setEnabled(enabled);
            const qint64 id = item.id;
            const bool on = selected.contains(item.id);
            connect(chip, &QPushButton::clicked, this,
                    [this, kind, id, on] { Q_EMIT toggled(kind, id, !on); });
            flow->addWidget(chip);
        }
        layout->addWidget(chips);
        auto* structure = new QLabel(structureOf(c, kind), page);
        structure->setWordWrap(true);
        layout->addWidget(structure);
    }
}

}  // namespace client
