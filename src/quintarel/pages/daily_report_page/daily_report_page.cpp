#include "quintarel/pages/daily_report_page/daily_report_page.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "framework/constants/app_colors.h"
#include "framework/core/errors.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/push_widget_page.h"
#include "framework/widgets/page_app_bar.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

namespace {

const QColor kReportGrey = QColor::fromRgba(0xFF9E9E9E);
const QDate kFirstReportDate(2020, 1, 1);

struct ReportRead {
    std::optional<QString> text;
};

// The report text, or none when the file is missing; a read failure is logged and gives none.
QCoro::Task<ReportRead> readDailyReport(QString path) {
    try {
        QCoro::Task<std::optional<QString>> read =
            onMurnWorker<std::optional<QString>>([path]() -> std::optional<QString> {
                if (!QFileInfo::exists(path)) return std::nullopt;
                return readMurnFile(path);
            });
        std::optional<QString> text = co_await std::move(read);
        co_return ReportRead{std::move(text)};
    } catch (...) {
        qCCritical(lcQuintarel).noquote()
            << "DailyReportPage: load failed" << framework::errorText(std::current_exception());
    }
    co_return ReportRead{};
}

QToolButton* reportAction(const QString& icon, const QString& tip, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setIcon(framework::kitIcon(icon, QColor::fromRgba(0xFF616161), 22));
    return button;
}

}  // namespace

DailyReportPage::DailyReportPage(QDateTime date, MurnPageServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _currentDate(date.toLocalTime().date()) {
    setObjectName(QStringLiteral("dailyReportPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dailyReportPage{background:#F5F6F8;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _prev = reportAction(QStringLiteral("chevron_left"), QStringLiteral("前一天"),
                         QStringLiteral("reportPrev"));
    _today = reportAction(QStringLiteral("event"), QStringLiteral("今天"),
                          QStringLiteral("reportToday"));
    _next = reportAction(QStringLiteral("chevron_right"), QStringLiteral("后一天"),
                         QStringLiteral("reportNext"));
    _pick = reportAction(QStringLiteral("calendar_month"), QStringLiteral("选择日期"),
                         QStringLiteral("reportPick"));
    _bar = new framework::PageAppBar(QString(), {_prev, _today, _next, _pick}, this);
    _bar->showBackAction([this] { framework::popWidgetPage(this); });
    column->addWidget(_bar);
    connect(_prev, &QToolButton::clicked, this, &DailyReportPage::_goPrevDay);
    connect(_today, &QToolButton::clicked, this, &DailyReportPage::_goToday);
    connect(_next, &QToolButton::clicked, this, &DailyReportPage::_goNextDay);
    connect(_pick, &QToolButton::clicked, this, &DailyReportPage::_pickDate);

    auto* body = new QWidget(this);
    _stack = new QStackedLayout(body);
    column->addWidget(body, 1);
    _stack->addWidget(hubLoadingPage(body));

    auto* empty = new QWidget(body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(hubIcon(QStringLiteral("article_outlined"), kReportGrey, 64, empty), 0,
                           Qt::AlignHCenter);
    _emptyTitle = hubText(QString(), 15, QColor::fromRgba(0xFF616161), 600, empty);
    _emptyTitle->setObjectName(QStringLiteral("reportEmptyTitle"));
    emptyColumn->addWidget(_emptyTitle, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(
        hubText(QStringLiteral("AI 在完成每日任务后会自动生成日报"), 12, kReportGrey, 400, empty),
        0, Qt::AlignHCenter);
    auto* emptyButtons = new QHBoxLayout;
    emptyButtons->addStretch(1);
    _emptyPrev = new QPushButton(QStringLiteral("前一天"), empty);
    _emptyPrev->setObjectName(QStringLiteral("reportEmptyPrev"));
    _emptyToday = new QPushButton(QStringLiteral("今天"), empty);
    _emptyToday->setObjectName(QStringLiteral("reportEmptyToday"));
    for (QPushButton* button : {_emptyPrev, _emptyToday}) {
        button->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;color:%1;"
                                             "border-radius:8px;padding:6px 16px;}")
                                  .arg(framework::AppColors::mainColor().name()));
        emptyButtons->addWidget(button);
    }
    emptyButtons->addStretch(1);
    connect(_emptyPrev, &QPushButton::clicked, this, [this] {
        if (_emptyPrev->hasFocus()) _keyboardStep = _prev;
        _goPrevDay();
    });
    connect(_emptyToday, &QPushButton::clicked, this, [this] {
        if (_emptyToday->hasFocus()) _keyboardStep = _today;
        _goToday();
    });
    emptyColumn->addLayout(emptyButtons);
    emptyColumn->addStretch(1);
    _stack->addWidget(empty);

    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* report = new QWidget(scroll);
    auto* reportColumn = new QVBoxLayout(report);
    reportColumn->setContentsMargins(20, 14, 20, 20);
    reportColumn->setSpacing(12);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(
        hubIcon(QStringLiteral("summarize"), framework::AppColors::mainColor(), 20, report));
    _dateBar = hubText(QString(), 15, QColor::fromRgba(0xFF212121), 600, report);
    _dateBar->setObjectName(QStringLiteral("reportDateBar"));
    dateRow->addWidget(_dateBar, 1);
    _todayBadge =
        hubPill(QStringLiteral("今天"), framework::AppColors::mainColor(), 0.1, 11, 600, 8, report);
    _todayBadge->setObjectName(QStringLiteral("reportTodayBadge"));
    dateRow->addWidget(_todayBadge);
    reportColumn->addLayout(dateRow);
    _view = new widgets::DriskMarkdown(report);
    _view->setObjectName(QStringLiteral("reportView"));
    _view->setLoadRemoteImages(false);
    reportColumn->addWidget(_view);
    reportColumn->addStretch(1);
    scroll->setWidget(report);
    _stack->addWidget(scroll);

    refresh();
    _loadReport();
}

QLabel* DailyReportPage::titleLabel() const { return _bar->title(); }

int DailyReportPage::page() const { return _stack->currentIndex(); }

bool DailyReportPage::_isToday() const { return _currentDate == QDate::currentDate(); }

void DailyReportPage::_loadReport() {
    _loading = true;
    refresh();
    const framework::LatestOnly::Ticket ticket = _loads.ticket();
    const std::optional<models::MurnProfile> murn =
        _services.murns ? _services.murns->activeMurn() : std::nullopt;
    if (!murn || !_services.directory) {
        _report.reset();
        _loading = false;
        refresh();
        return;
    }
    QString path;
    try {
        path = _services.directory->murnDailySummaryPath(murn->dir, _currentDate);
    } catch (...) {
        qCCritical(lcQuintarel).noquote()
            << "DailyReportPage: load failed" << framework::errorText(std::current_exception());
        _report.reset();
        _loading = false;
        refresh();
        return;
    }
    framework::bindTo(
        this, readDailyReport(path),
        [this, ticket](ReportRead read) {
            if (!_loads.isCurrent(ticket)) return;
            _report = std::move(read.text);
            _loading = false;
            refresh();
        },
        QStringLiteral("DailyReportPage: load"));
}

void DailyReportPage::setDate(QDate date) {
    _currentDate = date;
    _loadReport();
}

// Calendar steps: a day across a clock change is still one day.
void DailyReportPage::_goPrevDay() { setDate(_currentDate.addDays(-1)); }

void DailyReportPage::_goNextDay() {
    if (_currentDate < QDate::currentDate()) setDate(_currentDate.addDays(1));
}

void DailyReportPage::_goToday() { setDate(QDate::currentDate()); }

void DailyReportPage::_pickDate() {
    framework::bindTo(
        this,
        framework::DatePickerDialog::pick(this, _currentDate, kFirstReportDate,
                                          QDate::currentDate()),
        [this](std::optional<QDate> picked) {
            if (picked) setDate(*picked);
        },
        QStringLiteral("DailyReportPage: pick date"));
}

void DailyReportPage::refresh() {
    _bar->title()->setText(QStringLiteral("日报 · ") +
                           _currentDate.toString(QStringLiteral("yyyy/M/d")));
    _next->setEnabled(!_isToday());
    if (_loading) {
        _stack->setCurrentIndex(0);
        return;
    }
    if (!_report) {
        _emptyTitle->setText(_currentDate.toString(QStringLiteral("M月d日")) +
                             QStringLiteral(" 暂无日报"));
        _stack->setCurrentIndex(1);
    } else {
        _dateBar->setText(QLocale(QLocale::Chinese, QLocale::China)
                              .toString(_currentDate, QStringLiteral("yyyy年M月d日 dddd")));
        _todayBadge->setVisible(_isToday());
        _view->setContent(*_report);
        _stack->setCurrentIndex(2);
    }
    if (QToolButton* const step = std::exchange(_keyboardStep, nullptr)) {
        QWidget* const twin = step == _prev ? _emptyPrev : _emptyToday;
        (_stack->currentIndex() == 1 ? twin : static_cast<QWidget*>(step))
            ->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace quintarel
