#include "client/features/patient/internal_patients.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "client/features/patient/internal_patient.h"
#include "client/features/patient/internal_patients_table.h"
#include "client/features/patient/patient_grid_delegates.h"
#include "client/features/patient/patient_pages_fixture.h"
#include "devserver/http_types.h"
#include "framework/platform/data_grid/data_grid.h"
#include "framework/platform/data_grid/data_grid_state_manager.h"
#include "framework/platform/paginator.h"
#include "models/api/profile_api.h"
#include "models/stores/hospital_store.h"
#include "support/print_to.h"

namespace {

using client::InternalPatients;
using client::PatientListPage;
using testing_support::runTask;
using testing_support::waitUntil;

models::OraPatientProfile profile(std::optional<QString> birth, std::optional<QString> bed,
                                  std::optional<QString> care) {
    models::OraPatientProfile p;
    p.patIdNo = QStringLiteral("P9");
    p.patientName = QStringLiteral("测试");
    p.birthDate = std::move(birth);
    p.bedNo = std::move(bed);
    p.careLevel = std::move(care);
    return p;
}

TEST(InternalPatientsTableTest, CellsFollowTheProfile) {
    const auto columns = client::InternalPatientsTable::columns(false);
    const auto keyAt = [&](const char* key) {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].key == QLatin1String(key)) return i;
        }
        return -1;
    };
    ASSERT_EQ(keyAt("aiCount"), -1) << "the research edition shows no AI column";
    EXPECT_EQ(columns.first().frozen, framework::DataGridFrozen::Start);
    EXPECT_EQ(columns.last().frozen, framework::DataGridFrozen::End);
    EXPECT_EQ(columns[keyAt("patientNo")].title, QStringLiteral("索引号"));
    EXPECT_EQ(columns[keyAt("patIdNo")].title, QStringLiteral("病案号"));

    struct Case {
        const char* name;
        models::OraPatientProfile p;
        QString age, bed, care;
    };
    const Case cases[] = {
        {"no birth date, long bed text", profile({}, QStringLiteral("ABCDE"), QStringLiteral("三")),
         QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("三级")},
        {"numeric bed, no care level",
         profile(QStringLiteral("1980-05-12"), QStringLiteral("12345"), {}),
         QStringLiteral("%1岁").arg(profile(QStringLiteral("1980-05-12"), {}, {}).age()),
         QStringLiteral("12345床"), QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = client::InternalPatientsTable::rowOf(c.p, false);
        ASSERT_EQ(row.size(), columns.size());
        EXPECT_EQ(row[keyAt("age")], c.age);
        EXPECT_EQ(row[keyAt("bedNo")], c.bed);
        EXPECT_EQ(row[keyAt("careLevel")], c.care);
        EXPECT_EQ(row[keyAt("visitTime")], QString()) << "neither visit time";
    }
    const auto withAi = client::InternalPatientsTable::rowOf(profile({}, {}, {}), true);
    EXPECT_EQ(withAi[5], QStringLiteral("0 | 0"));
    EXPECT_EQ(client::CareLevelDelegate::colorOf(QStringLiteral("三级")), QColor(0x66BB6A));
    EXPECT_EQ(client::CareLevelDelegate::colorOf(QStringLiteral("特级级")), QColor(0xEF5350));
    EXPECT_EQ(client::CareLevelDelegate::colorOf(QStringLiteral("二级级")), QColor(0xFFA726));
}

class InternalPatientsTest : public testing_support::PatientPagesTest {
protected:
    InternalPatients* openList() {
        router->go(QStringLiteral("/patients"));
        auto* list = page<InternalPatients>();
        if (!list) return nullptr;
        waitUntil([list] { return list->body() == PatientListPage::Body::Content; });
        return list;
    }
    static QStringList names(InternalPatients* list) {
        QStringList out;
        for (const auto& p : list->table()->entries()) out.append(p.patientName);
        return out;
    }
    static void choose(QComboBox* menu, const QString& value) {
        const int index = menu->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        menu->setCurrentIndex(index);
        Q_EMIT menu->activated(index);
    }
};

TEST_F(InternalPatientsTest, ListsTheWardsInpatientsAndFollowsTheFilters) {
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QStringList wards;
    for (int i = 0; i < list->scopeMenu()->count(); ++i) wards << list->scopeMenu()->itemText(i);
    EXPECT_EQ(wards, (QStringList{"所有病区", "精神一科", "精神二科", "我的患者"}));
    EXPECT_EQ(names(list), (QStringList{"李明", "陈静", "王芳", "刘洋", "陈晨"}));
    EXPECT_EQ(list->totalPages(), 1);
    EXPECT_TRUE(list->showsPager());
    EXPECT_TRUE(list->table()->showsGrid());
    const auto body = server->requestsTo(QStringLiteral("/workbench/queryOraPatientPage")).last();
    EXPECT_EQ(body.body["deptCode"], "-1");
    EXPECT_EQ(body.body["isInhosp"], "是");
    EXPECT_FALSE(body.body.contains("keyword"));

    choose(list->optionMenu(), QStringLiteral("否"));
    waitUntil([list] { return !list->isLoading(); });
    EXPECT_EQ(names(list), QStringList{"赵磊"});

    // Typing queries nothing; the search button does, on page 1.
    const qsizetype sent =
        server->requestsTo(QStringLiteral("/workbench/queryOraPatientPage")).size();
    list->keywordField()->setText(QStringLiteral("赵"));
    Q_EMIT list->keywordField()->textEdited(QStringLiteral("赵"));
    QTest::keyClick(list->keywordField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/queryOraPatientPage")).size(), sent);

    // Page size 10 from page 3 asks for page 1.
    list->queryMyPatient(3);
    waitUntil([list] { return !list->isLoading(); });
    const int ten = list->pageSizeMenu()->findData(10);
    list->pageSizeMenu()->setCurrentIndex(ten);
    Q_EMIT list->pageSizeMenu()->activated(ten);
    waitUntil([list] { return !list->isLoading(); });
    const auto last = server->requestsTo(QStringLiteral("/workbench/queryOraPatientPage")).last();
    EXPECT_EQ(last.body["current"], 1);
    EXPECT_EQ(last.body["size"], 10);
    EXPECT_EQ(last.body["keyword"], "赵");
}

TEST_F(InternalPatientsTest, ACareLevelThatNamesItsLevelIsNotSuffixedTwice) {
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    const QAbstractItemModel* model = list->table()->grid()->view()->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("护理")) column = c;
    }
    ASSERT_GE(column, 0);
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r) shown << model->index(r, column).data().toString();
    // The stand-in's wards send "二级", "特级" and "一级" whole, and "三" bare.
    EXPECT_EQ(shown, (QStringList{"二级", "-", "特级", "一级", "三级"}));
}

TEST_F(InternalPatientsTest, OwnPatientsShowInAReadOnlyGridWithoutStatus) {
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    choose(list->scopeMenu(), QStringLiteral("0"));
    EXPECT_TRUE(list->optionMenu()->isHidden());
    waitUntil([list] { return !list->isLoading(); });
    const auto body = server->requestsTo(QStringLiteral("/workbench/queryMyPatient")).last().body;
    EXPECT_EQ(body["clinicalId"], -1);
    EXPECT_EQ(body["doctorId"], -1);
    EXPECT_EQ(body["keyword"], "") << "the keyword is not sent";
    EXPECT_EQ(list->body(), PatientListPage::Body::Content);
    EXPECT_TRUE(list->ownPatientsGrid()->isVisibleTo(list));
    EXPECT_FALSE(list->table()->isVisibleTo(list));
    const framework::DataGridStateManager state(list->ownPatientsGrid());
    EXPECT_EQ(state.titles(), (QStringList{"姓名", "性别", "年龄", "索引号", "病案号", "医生"}));
    ASSERT_EQ(state.rows().size(), 3);
    EXPECT_EQ(state.rows()[0], (QStringList{"张晓明", "男", "34岁", "IDX101", "C101", "演示医生"}));
    EXPECT_EQ(list->totalPages(), 1);
    savePicture(QStringLiteral("own_patients"));

    // The server answers another doctor's list with 406.
    const QVariant refused =
        runTask([](std::shared_ptr<models::ProfileApi> api) -> QCoro::Task<QVariant> {
            try {
                co_await api->queryMyPatient(-1, 999, 1, 20);
            } catch (const std::exception& e) {
                co_return QString::fromUtf8(e.what());
            }
            co_return QVariant();
        }(framework::getIt().get<models::ProfileApi>()));
    EXPECT_TRUE(refused.isValid());
}

TEST_F(InternalPatientsTest, ALateReplyOfAnOlderQueryIsDroppedAndAFailureClearsTheIndicator) {
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    devserver::Fault late;
    late.delayMs = 400;
    server->injectFault(QStringLiteral("/workbench/queryOraPatientPage"), late);
    list->searchPatients();
    choose(list->optionMenu(), QStringLiteral("否"));
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    EXPECT_EQ(names(list), QStringList{"赵磊"}) << "only the latest query's reply is shown";

    devserver::Fault failing;
    failing.envelopeCode = 500;
    failing.errorMsg = QStringLiteral("服务器错误");
    server->injectFault(QStringLiteral("/workbench/queryOraPatientPage"), failing);
    list->searchPatients();
    EXPECT_TRUE(list->isLoading());
    waitUntil([list] { return !list->isLoading(); });
    EXPECT_EQ(list->body(), PatientListPage::Body::Content);
    EXPECT_EQ(names(list), QStringList{"赵磊"}) << "the shown page stays";
}

TEST_F(InternalPatientsTest, ADoubleClickOrDetailOpensTheSortedRowsPatient) {
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    framework::DataGrid* grid = list->table()->grid();
    ASSERT_TRUE(grid->sortBy(QStringLiteral("bedNo"), Qt::DescendingOrder));
    const int shownFirst = grid->contentRow(0);
    const QString expected = list->table()->entries()[shownFirst].patientName;
    const framework::DataGridStateManager state(grid);
    EXPECT_EQ(state.rows().first().first(), expected);
    QTableView* leading = grid->leadingView();
    const QRect cell = leading->visualRect(leading->model()->index(0, 0));
    QTest::mouseClick(leading->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(leading->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(waitUntil([this] { return page<client::InternalPatient>() != nullptr; }));
    ASSERT_TRUE(hospital->oraPatientProfile());
    EXPECT_EQ(hospital->oraPatientProfile()->patientName, expected);
    savePicture(QStringLiteral("patient_detail_opened"));
}

TEST_F(InternalPatientsTest, AFailedWardLoadQueriesNothingAndShowsNoPatients) {
    devserver::Fault failing;
    failing.envelopeCode = 500;
    server->injectFault(QStringLiteral("/workbench/queryDeptListByType/1"), failing);
    router->go(QStringLiteral("/patients"));
    auto* list = page<InternalPatients>();
    ASSERT_NE(list, nullptr);
    waitUntil([this] {
        return !server->requestsTo(QStringLiteral("/workbench/queryDeptListByType/1")).isEmpty() &&
               dio->dio().requestsInFlight() == 0;
    });
    EXPECT_EQ(list->scopeMenu()->count(), 0);
    EXPECT_EQ(list->body(), PatientListPage::Body::Empty);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/queryOraPatientPage")).isEmpty());
}

// The filter bar behaves alike on both hospital lists.
TEST_F(InternalPatientsTest, BothListsHideTheOptionForOwnPatientsAndSearchFromPageOne) {
    const struct {
        const char* route;
        const char* hospitalPath;
        const char* option;
    } cases[] = {
        {"/patients", "/workbench/queryOraPatientPage", "否"},
        {"/outpatients", "/workbench/queryOutPatientPage", "week"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        router->go(QString::fromLatin1(c.route));
        auto* list = page<PatientListPage>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitUntil([list] { return list->body() == PatientListPage::Body::Content; }));
        const QString hospitalPath = QString::fromLatin1(c.hospitalPath);

        choose(list->optionMenu(), QString::fromUtf8(c.option));
        EXPECT_EQ(list->option(), QString::fromUtf8(c.option));
        ASSERT_TRUE(waitUntil([list] { return !list->isLoading(); }));
        list->queryMyPatient(2);
        ASSERT_TRUE(waitUntil([list] { return !list->isLoading(); }));
        const qsizetype sent = server->requestsTo(hospitalPath).size();
        QTest::mouseClick(list->findChild<QToolButton*>(QStringLiteral("search")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([list] { return !list->isLoading(); }));
        ASSERT_EQ(server->requestsTo(hospitalPath).size(), sent + 1);
        EXPECT_EQ(server->requestsTo(hospitalPath).last().body["current"], 1);

        choose(list->scopeMenu(), QStringLiteral("0"));
        EXPECT_TRUE(list->optionMenu()->isHidden());
        ASSERT_TRUE(waitUntil([list] { return !list->isLoading(); }));
        EXPECT_TRUE(list->ownPatientsGrid()->isVisibleTo(list));
        EXPECT_EQ(server->requestsTo(hospitalPath).size(), sent + 1) << "own patients only";
        choose(list->scopeMenu(), list->scopeMenu()->itemData(0).toString());
        EXPECT_FALSE(list->optionMenu()->isHidden());
    }
}

}  // namespace
