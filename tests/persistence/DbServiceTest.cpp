#include "TestDatabases.h"
#include "TestQueries.h"

#include "persistence/DbService.h"
#include "persistence/Dialect.h"
#include "persistence/driver/Connection.h"
#include "session/diagnostics/OrvError.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::db {
namespace {

class DatabaseLayerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (!test::needsBackend(GetParam())) {
            return;
        }
        temp_ = std::make_unique<test::TempDatabase>(GetParam(), nullptr);
        const bool sqlite = GetParam() == Backend::Sqlite;
        const std::string date = sqlite ? "TEXT" : "TIMESTAMP(0)";
        db().connection()->executeScript(
            std::string("CREATE TABLE tTest (idTest ") +
            (sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "SERIAL PRIMARY KEY") +
            ", dcName VARCHAR(100), dnMenge INTEGER, dtBeginn " + date + ", dtEnde " + date + ")");
    }

    Database& db() { return temp_->database(); }

    std::unique_ptr<test::TempDatabase> temp_;
};

const QDateTime kMorning(QDate(2026, 3, 29), QTime(8, 15, 30));

// A NULL reads as the caller's default, also past the last row. Column names compare without
// regard to case, as the office's statements spell them freely; a query on the same text inside
// the open one leaves it where it was.
TEST_P(DatabaseLayerTest, ReadRowsWithDefaultsForNullAndAQueryInsideAnOpenOne) {
    DbService s(db());
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.Execute(QStringLiteral("INSERT INTO tTest (dcName, dnMenge, dtBeginn) VALUES "
                                       "('Müller & Söhne', 3, '%1'), (NULL, 3, NULL)")
                            .arg(DbService::SqlDate(kMorning))),
              2);
    EXPECT_EQ(s.Execute(QStringLiteral("UPDATE tTest SET dnMenge = 7")), 2);
    const QString sql = QStringLiteral(
        "SELECT dcName AS wert1, dnMenge AS wert2, dtBeginn, dtEnde FROM tTest ORDER BY idTest");
    ASSERT_EQ(s.OpenQuery(sql), 1);
    EXPECT_EQ(s.FieldText("WERT1"), QStringLiteral("Müller & Söhne"));
    EXPECT_EQ(s.FieldLong("wert2"), 7);
    EXPECT_EQ(s.FieldDate("DTBEGINN"), kMorning);
    EXPECT_FALSE(s.FieldDate("dtEnde").isValid());
    DbService nested(db());
    int inner = 0;
    for (bool more = nested.OpenQuery(sql) > 0; more; more = nested.Move(3)) {
        ++inner;
    }
    EXPECT_EQ(inner, 2);
    ASSERT_TRUE(s.Move(3));
    EXPECT_EQ(s.FieldText("wert1", QStringLiteral("leer")), QStringLiteral("leer"));
    EXPECT_EQ(s.FieldLong("dtBeginn", -1), -1);
    EXPECT_TRUE(s.FieldBool("dtEnde", true));
    EXPECT_FALSE(s.Move(3));
    EXPECT_EQ(s.FieldLong("wert2", 42), 42);
    EXPECT_THROW(s.FieldLong("gibtEsNicht"), OrvError);
}

// Bound text stays text; a refused statement raises with the driver's message and its SQL, and
// the connection stays usable after it. Opened and closed more often, with more different texts,
// than the statement cache keeps: it evicts on the way, on the thread's one connection.
TEST_P(DatabaseLayerTest, BoundTextStaysTextAFailingStatementRaisesAndTheConnectionLasts) {
    const QString hostile = QStringLiteral("x'); DELETE FROM tTest; --");
    DbService s(db());
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName) VALUES ('bleibt')"));
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName, dnMenge) VALUES ($1, $2)"),
              Params{hostile, std::int64_t{12}});
    EXPECT_EQ(test::tableText(db(), QStringLiteral("SELECT dcName FROM tTest ORDER BY idTest"),
                              {"dcName"}),
              QStringLiteral("bleibt / ") + hostile);
    const auto error =
        test::failureOf([&] { s.Execute(QStringLiteral("UPDATE tGibtEsNicht SET x = 1")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), err::kDatabase);
    EXPECT_TRUE(error->description().contains(QStringLiteral("tgibtesnicht"), Qt::CaseInsensitive));
    EXPECT_TRUE(error->description().contains(QStringLiteral("SQL: UPDATE tGibtEsNicht")));
    const Connection* first = db().connection().get();
    for (int i = 0; i < 600; ++i) {
        DbService each(db());
        each.Open();
        each.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (%1)").arg(i));
        each.Close();
        ASSERT_EQ(db().connection().get(), first);
    }
}

// Times are the workstation's local times: written and read across the change to summer time
// (29 March 2026, 02:00 to 03:00), and the database's clock, which stamps pauses, agrees.
TEST_P(DatabaseLayerTest, LocalTimesAcrossDaylightSavingAndTheDatabaseClock) {
    const QDateTime before(QDate(2026, 3, 29), QTime(1, 59, 59));
    const QDateTime after(QDate(2026, 3, 29), QTime(3, 0, 0));
    DbService s(db());
    s.Execute(QStringLiteral("INSERT INTO tTest (dtBeginn, dtEnde) VALUES ('%1', $1)")
                  .arg(DbService::SqlDate(before)),
              Params{after});
    s.OpenQuery(QStringLiteral("SELECT dtBeginn, dtEnde, %1 AS jetzt FROM tTest")
                    .arg(QLatin1String(dialectFor(GetParam()).now)));
    EXPECT_EQ(s.FieldDate("dtBeginn"), before);
    EXPECT_EQ(s.FieldDate("dtEnde"), after);
    EXPECT_LE(std::abs(s.FieldDate("jetzt").secsTo(QDateTime::currentDateTime())), 5);
}

// A SQLite file has no server.
class ServerConnectionTest : public DatabaseLayerTest {};

// Losing the server: the first statement on the dropped connection fails, the next Open connects
// afresh on another server process; after the connection was killed, and after the server was
// restarted. The restart restarts the shared test cluster; CTest runs this case alone (see
// tests/CMakeLists.txt).
TEST_P(ServerConnectionTest, KilledConnectionAndServerRestartAreSurvivedByTheNextOpen) {
    const QByteArray restart = qgetenv("ORV_TEST_PG_RESTART");
    DbService s(db());
    for (const bool restarting : {false, true}) {
        if (restarting && !test::needs(!restart.isEmpty(), "ORV_TEST_PG_RESTART")) {
            return;
        }
        SCOPED_TRACE(restarting ? "restarted" : "killed");
        s.OpenQuery(QStringLiteral("SELECT pg_backend_pid() AS pid"));
        const int pid = s.FieldLong("pid");
        s.Close();
        if (restarting) {
            ASSERT_EQ(std::system(restart.constData()), 0);
        } else {
            Database admin(DbTarget::postgres(test::TempDatabase::clusterConninfo()));
            admin.connection()->executeScript("SELECT pg_terminate_backend(" + std::to_string(pid) +
                                              ")");
        }
        s.Open();
        EXPECT_THROW(s.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (2)")), OrvError);
        s.Close();
        s.Open();
        EXPECT_EQ(s.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (3)")), 1);
        s.OpenQuery(
            QStringLiteral("SELECT pg_backend_pid() AS pid, (SELECT COUNT(*) FROM tTest) AS n"));
        EXPECT_NE(s.FieldLong("pid"), pid);
        EXPECT_EQ(s.FieldLong("n"), restarting ? 2 : 1);
    }
}

ORV_INSTANTIATE_FOR_BACKENDS(DatabaseLayerTest);
INSTANTIATE_TEST_SUITE_P(Server, ServerConnectionTest, ::testing::Values(Backend::Postgres),
                         test::backendParamName);

TEST(DbTargetTest, ParsesTheTwoKindsOfTargetAndNeverShowsAPassword) {
    const std::pair<const char*, const char*> targets[] = {
        {"buero.sqlite", "SQLite-Datei buero.sqlite"},
        {"postgres:host=srv PASSWORD = 'ge\\'heim zwei' dbname=k",
         "PostgreSQL (host=srv PASSWORD = *** dbname=k)"},
        {"postgresql://anna:geheim@srv:5432/k?password=x1&sslmode=require",
         "PostgreSQL (postgresql://anna:***@srv:5432/k?password=***&sslmode=require)"},
    };
    for (const auto& [text, described] : targets) {
        const auto target = DbTarget::parse(QString::fromUtf8(text));
        EXPECT_EQ(target ? target->describe() : QStringLiteral("kein Ziel"),
                  QString::fromUtf8(described));
    }
}

}  // namespace
}  // namespace orv::db
