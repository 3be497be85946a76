#include "TestDatabases.h"
#include "TestQueries.h"

#include "persistence/DbProcedure.h"
#include "persistence/DbService.h"
#include "persistence/Dialect.h"
#include "persistence/ProcedureCatalogue.h"
#include "persistence/driver/Connection.h"
#include "session/diagnostics/OrvError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace orv::db {
namespace {

// A small catalogue of its own, so these tests depend on nothing but the database layer.
const ProcedureCatalogue& testCatalogue() {
    static const ProcedureCatalogue catalogue = [] {
        ProcedureCatalogue c;
        c.add({"S_Test_Insert",
               {{"@Name"}, {"@Menge"}, {"@Beginn"}, {"@Ende"}, {"@Id", ParamDirection::Out}},
               [](ProcedureCall& call) {
                   auto rows = call.db().query(
                       "INSERT INTO tTest (dcName, dnMenge, dtBeginn, dtEnde) VALUES ($1, $2, $3,"
                       " $4) RETURNING idTest",
                       Params{call.textOrNull("@Name"), call.value("@Menge"), call.value("@Beginn"),
                              call.value("@Ende")});
                   rows->next();
                   call.setValue("@Id", rows->toInt64(0));
                   return 1;
               }});
        return c;
    }();
    return catalogue;
}

class DatabaseLayerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (!test::needsBackend(GetParam())) {
            return;
        }
        temp_ = std::make_unique<test::TempDatabase>(GetParam(), &testCatalogue());
        const bool sqlite = GetParam() == Backend::Sqlite;
        const std::string date = sqlite ? "TEXT" : "TIMESTAMP(0)";
        db().connection()->executeScript(
            std::string("CREATE TABLE tTest (idTest ") +
            (sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "SERIAL PRIMARY KEY") +
            ", dcName VARCHAR(100), dnMenge INTEGER, dtBeginn " + date + ", dtEnde " + date + ")");
    }

    Database& db() { return temp_->database(); }
    // The named columns of every row, oldest first.
    QString table(std::initializer_list<const char*> columns) {
        return test::tableText(db(), QStringLiteral("SELECT * FROM tTest ORDER BY idTest"),
                               columns);
    }

    std::unique_ptr<test::TempDatabase> temp_;
};

const QDateTime kMorning(QDate(2026, 3, 29), QTime(8, 15, 30));

TEST_P(DatabaseLayerTest, ExecuteAndReadRowsWithDefaultsForNull) {
    DbService s(db());
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.Execute(QStringLiteral("INSERT INTO tTest (dcName, dnMenge, dtBeginn) VALUES "
                                       "('Müller & Söhne', 3, '%1')")
                            .arg(DbService::SqlDate(kMorning))),
              1);
    EXPECT_EQ(s.Execute(QStringLiteral("INSERT INTO tTest (dcName) VALUES (NULL)")), 1);
    EXPECT_EQ(s.Execute(QStringLiteral("UPDATE tTest SET dnMenge = 7")), 2);

    ASSERT_EQ(s.OpenQuery(QStringLiteral("SELECT * FROM tTest ORDER BY idTest"), 0, {}), 1);
    // Column names compare without regard to case, as the office's statements spell them freely.
    EXPECT_EQ(s.FieldText("DCNAME"), QStringLiteral("Müller & Söhne"));
    EXPECT_EQ(s.FieldLong("dnmenge"), 7);
    EXPECT_EQ(s.FieldDate("dtBeginn"), kMorning);
    EXPECT_FALSE(s.FieldDate("dtEnde").isValid());
    ASSERT_TRUE(s.Move(3));
    EXPECT_EQ(s.FieldText("dcName", QStringLiteral("leer")), QStringLiteral("leer"));
    EXPECT_EQ(s.FieldLong("dtBeginn", -1), -1);
    EXPECT_TRUE(s.FieldBool("dtEnde", true));
    EXPECT_FALSE(s.Move(3));
    // Past the last row every field gives its default instead of failing.
    EXPECT_EQ(s.FieldLong("dnMenge", 42), 42);
    EXPECT_THROW(s.FieldLong("gibtEsNicht"), OrvError);
    EXPECT_EQ(s.OpenQuery(QStringLiteral("SELECT * FROM tTest WHERE idTest < 0")), 0);
    EXPECT_FALSE(s.Move(3));
}

// Names built in one buffer by the caller, read in any order; a query on the same text inside
// the open one leaves it where it was.
TEST_P(DatabaseLayerTest, ColumnsByAnyNameAndAQueryInsideAnOpenQueryOnTheSameText) {
    DbService s(db());
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName, dnMenge) VALUES ('a', 1), ('b', 2)"));
    const QString sql =
        QStringLiteral("SELECT dnMenge AS wert1, dcName AS wert2 FROM tTest ORDER BY dnMenge");
    ASSERT_EQ(s.OpenQuery(sql), 1);
    char name[8] = "wert1";
    EXPECT_EQ(s.FieldLong(name), 1);
    std::memcpy(name, "wert2", 6);
    EXPECT_EQ(s.FieldText(name), QStringLiteral("a"));
    DbService nested(db());
    int inner = 0;
    for (bool more = nested.OpenQuery(sql) > 0; more; more = nested.Move(3)) {
        ++inner;
    }
    EXPECT_EQ(inner, 2);
    ASSERT_TRUE(s.Move(3));
    EXPECT_EQ(s.FieldText(name), QStringLiteral("b"));
    std::memcpy(name, "wert1", 6);
    EXPECT_EQ(s.FieldLong(name), 2);
    EXPECT_FALSE(s.Move(3));
}

// Bound text stays text; a refused statement raises with the driver's message and its SQL, and
// the connection stays usable after it.
TEST_P(DatabaseLayerTest, BoundTextStaysTextAndAFailingStatementRaises) {
    const QString hostile = QStringLiteral("x'); DELETE FROM tTest; --");
    DbService s(db());
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName) VALUES ('bleibt')"));
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName, dnMenge) VALUES ($1, $2)"),
              Params{hostile, std::int64_t{12}});
    EXPECT_EQ(table({"dcName"}), QStringLiteral("bleibt / ") + hostile);

    const auto error =
        test::failureOf([&] { s.Execute(QStringLiteral("UPDATE tGibtEsNicht SET x = 1")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), err::kDatabase);
    EXPECT_TRUE(error->description().contains(QStringLiteral("tgibtesnicht"), Qt::CaseInsensitive));
    EXPECT_TRUE(error->description().contains(QStringLiteral("SQL: UPDATE tGibtEsNicht")));
    EXPECT_EQ(s.Execute(QStringLiteral("INSERT INTO tTest (dcName) VALUES ('danach')")), 1);
}

// Times are the workstation's local times: written and read across the change to summer time
// (29 March 2026, 02:00 to 03:00), and the database's clock, which stamps pauses, agrees.
TEST_P(DatabaseLayerTest, LocalTimesAcrossDaylightSavingAndTheDatabaseClock) {
    const QDateTime before(QDate(2026, 3, 29), QTime(1, 59, 59));
    const QDateTime after(QDate(2026, 3, 29), QTime(3, 0, 0));
    EXPECT_EQ(DbService::SqlDate(before), QStringLiteral("2026-03-29 01:59:59"));
    DbService s(db());
    s.Execute(QStringLiteral("INSERT INTO tTest (dtBeginn, dtEnde) VALUES ('%1', $1)")
                  .arg(DbService::SqlDate(before)),
              Params{after});
    s.OpenQuery(QStringLiteral("SELECT dtBeginn, dtEnde, %1 AS jetzt FROM tTest")
                    .arg(QLatin1String(dialectFor(GetParam()).now)));
    EXPECT_EQ(s.FieldDate("dtBeginn"), before);
    EXPECT_EQ(s.FieldDate("dtEnde"), after);
    EXPECT_EQ(s.FieldDate("dtBeginn").secsTo(s.FieldDate("dtEnde")), 1);
    EXPECT_LE(std::abs(s.FieldDate("jetzt").secsTo(QDateTime::currentDateTime())), 5);
}

TEST_P(DatabaseLayerTest, OpenAndCloseReuseTheThreadsConnection) {
    // 600 different texts: more than the statement cache keeps, so it evicts on the way.
    const Connection* first = db().connection().get();
    for (int i = 0; i < 600; ++i) {
        DbService s(db());
        s.Open();
        s.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (%1)").arg(i));
        s.Close();
        ASSERT_EQ(db().connection().get(), first);
    }
    EXPECT_EQ(test::tableText(db(), QStringLiteral("SELECT COUNT(*) AS n FROM tTest"), {"n"}),
              QStringLiteral("600"));
    const Connection* other = nullptr;
    std::thread([&] {
        other = db().connection().get();
        db().releaseThreadConnection();
    }).join();
    EXPECT_NE(other, first) << "another thread gets a connection of its own";
}

// Parameters by name, outputs, NULLs for empty texts and dates; values stay set between calls.
TEST_P(DatabaseLayerTest, ProceduresTakeTheirParametersAndFailWhole) {
    DbProcedure p(db());
    EXPECT_FALSE(p.Prepare(QStringLiteral("S_Gibt_Es_Nicht"), 0));
    ASSERT_TRUE(p.Prepare(QStringLiteral("dbo.S_Test_Insert"), 0));
    ParameterValues values = p.GetParameterValues();
    ASSERT_EQ(values.size(), 5);
    values[1] = QStringLiteral("vorher");
    values.setNull(4);
    p.SetParameterValues(values);
    p.AddLong("@Menge", 5);
    p.AddDate("@Beginn", kMorning);
    p.AddDate("@Ende", QDateTime());
    p.AddLong("@Id", 0);
    EXPECT_NE(p.Execute(0), 0);
    const int firstId = p.OutLong("@Id");
    EXPECT_THROW(p.AddLong("@Unbekannt", 1), OrvError);
    p.AddText("@Name", QString());
    p.Execute(0);
    EXPECT_EQ(p.OutLong("@Id"), firstId + 1);
    p.ResetParameters();
    p.Execute(0);
    p.Close();
    EXPECT_THROW(p.Execute(0), OrvError);
    EXPECT_EQ(table({"dcName", "dnMenge", "dtBeginn", "dtEnde"}),
              QStringLiteral("vorher|5|2026-03-29 08:15:30|NULL / NULL|5|2026-03-29 08:15:30|NULL"
                             " / NULL|NULL|NULL|NULL"));

    // A procedure the database refuses names itself in the error.
    DbProcedure again(db());
    ASSERT_TRUE(again.Prepare(QStringLiteral("s_test_insert")));
    db().faults().failStatement(1);
    const auto error = test::failureOf([&] { again.Execute(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->description().contains(QStringLiteral("Prozedur: S_Test_Insert")));
}

// Losing the server: the first statement on the dropped connection fails, the next Open connects
// afresh on another server process. The restart restarts the shared test cluster; CTest runs that
// case alone (see tests/CMakeLists.txt).
void expectReconnectAfter(Database& database, const std::function<void()>& drop) {
    DbService s(database);
    s.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (1)"));
    s.OpenQuery(QStringLiteral("SELECT pg_backend_pid() AS pid"));
    const int pid = s.FieldLong("pid");
    s.Close();
    drop();
    s.Open();
    EXPECT_THROW(s.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (2)")), OrvError);
    s.Close();
    s.Open();
    EXPECT_EQ(s.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (3)")), 1);
    s.OpenQuery(
        QStringLiteral("SELECT pg_backend_pid() AS pid, (SELECT COUNT(*) FROM tTest) AS n"));
    EXPECT_NE(s.FieldLong("pid"), pid);
    EXPECT_EQ(s.FieldLong("n"), 2);
}

// A SQLite file has no server.
class ServerConnectionTest : public DatabaseLayerTest {};

TEST_P(ServerConnectionTest, ServerRestartIsSurvivedByTheNextOpen) {
    const QByteArray restart = qgetenv("ORV_TEST_PG_RESTART");
    if (test::needs(!restart.isEmpty(), "ORV_TEST_PG_RESTART")) {
        expectReconnectAfter(db(), [&] { ASSERT_EQ(std::system(restart.constData()), 0); });
    }
}

TEST_P(ServerConnectionTest, KilledServerConnectionIsReplaced) {
    expectReconnectAfter(db(), [&] {
        DbService s(db());
        s.OpenQuery(QStringLiteral("SELECT pg_backend_pid() AS pid"));
        Database admin(DbTarget::postgres(test::TempDatabase::clusterConninfo()));
        admin.connection()->executeScript("SELECT pg_terminate_backend(" +
                                          std::to_string(s.FieldLong("pid")) + ")");
    });
}

ORV_INSTANTIATE_FOR_BACKENDS(DatabaseLayerTest);
INSTANTIATE_TEST_SUITE_P(Server, ServerConnectionTest, ::testing::Values(Backend::Postgres),
                         test::backendParamName);

TEST(DbTargetTest, ParsesTheTwoKindsOfTargetAndNeverShowsAPassword) {
    const std::pair<const char*, const char*> targets[] = {
        {"sqlite:/tmp/a.x", "SQLite-Datei /tmp/a.x"},
        {"buero.sqlite", "SQLite-Datei buero.sqlite"},
        {"postgres:host=/tmp port=5432", "PostgreSQL (host=/tmp port=5432)"},
        {"postgresql://u@h/db", "PostgreSQL (postgresql://u@h/db)"},
        {"postgres:host=srv PASSWORD = 'ge\\'heim zwei' dbname=k",
         "PostgreSQL (host=srv PASSWORD = *** dbname=k)"},
        {"postgresql://anna:geheim@srv:5432/k?password=x1&sslmode=require",
         "PostgreSQL (postgresql://anna:***@srv:5432/k?password=***&sslmode=require)"},
        {"irgendwas", "kein Ziel"},
        {"sqlite:", "kein Ziel"},
    };
    for (const auto& [text, described] : targets) {
        const auto target = DbTarget::parse(QString::fromUtf8(text));
        EXPECT_EQ(target ? target->describe() : QStringLiteral("kein Ziel"),
                  QString::fromUtf8(described));
    }
}

TEST(CurrencyTest, RoundsHalfToEvenAtTheFourthDecimal) {
    EXPECT_EQ(Currency::fromDouble(1.5).toSqlText(), QStringLiteral("1.5000"));
    EXPECT_EQ(Currency::fromDouble(0.00005).tenThousandths, 0);
    EXPECT_EQ(Currency::fromDouble(0.00015).tenThousandths, 2);
    EXPECT_EQ(Currency::fromDouble(-0.25).toSqlText(), QStringLiteral("-0.2500"));
}

}  // namespace
}  // namespace orv::db
