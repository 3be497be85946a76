#include "TestDatabases.h"

#include "persistence/DbProcedure.h"
#include "persistence/DbService.h"
#include "persistence/Dialect.h"
#include "persistence/ProcedureCatalogue.h"
#include "persistence/driver/Connection.h"
#include "session/diagnostics/OrvError.h"

#include <gtest/gtest.h>

#include <cstring>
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
                       "INSERT INTO tTest (dcName, dnMenge, dtBeginn, dtEnde) VALUES ($1, $2, $3, "
                       "$4) "
                       "RETURNING idTest",
                       Params{call.textOrNull("@Name"), call.value("@Menge"), call.value("@Beginn"),
                              call.value("@Ende")});
                   rows->next();
                   call.setValue("@Id", rows->toInt64(0));
                   return 1;
               }});
        // Two statements; the second fails for a negative amount, so the first must not stay.
        c.add({"S_Test_Twice", {{"@Menge"}}, [](ProcedureCall& call) {
                   Transaction transaction(call.db());
                   call.db().execute("INSERT INTO tTest (dcName, dnMenge) VALUES ('erste', $1)",
                                     Params{call.value("@Menge")});
                   if (call.longValue("@Menge") < 0) {
                       call.db().execute("INSERT INTO tKeineTabelle VALUES (1)");
                   }
                   transaction.commit();
                   return 1;
               }});
        c.add({"S_Test_Echo",
               {{"@Text"}, {"@Zahl"}, {"@Antwort", ParamDirection::Out}},
               [](ProcedureCall& call) {
                   call.setValue("@Antwort", call.textValue("@Text") + QLatin1Char('/') +
                                                 QString::number(call.longValue("@Zahl")));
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
        const char* date = GetParam() == Backend::Sqlite ? "TEXT" : "TIMESTAMP(0)";
        const char* key = GetParam() == Backend::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                                        : "SERIAL PRIMARY KEY";
        db().connection()->executeScript(std::string("CREATE TABLE tTest (idTest ") + key +
                                         ", dcName VARCHAR(100), dnMenge INTEGER, dtBeginn " +
                                         date + ", dtEnde " + date + ")");
    }

    Database& db() { return temp_->database(); }

    int countRows() {
        DbService s(db());
        s.Open();
        s.OpenQuery(QStringLiteral("SELECT COUNT(*) AS n FROM tTest"));
        return s.FieldLong("n");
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
    s.CloseQuery();

    EXPECT_EQ(s.OpenQuery(QStringLiteral("SELECT * FROM tTest WHERE idTest < 0")), 0);
    EXPECT_FALSE(s.Move(3));
    s.Close();
}

TEST_P(DatabaseLayerTest, ColumnsAreFoundWhateverOrderAndBufferTheNamesComeIn) {
    DbService s(db());
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName, dnMenge) VALUES ('a', 1), ('b', 2)"));
    ASSERT_EQ(s.OpenQuery(QStringLiteral("SELECT dnMenge AS wert1, dcName AS wert2 FROM tTest "
                                         "ORDER BY dnMenge")),
              1);
    // One buffer for every name, as a caller building names would have it.
    char name[8] = "wert1";
    EXPECT_EQ(s.FieldLong(name), 1);
    std::memcpy(name, "wert2", 6);
    EXPECT_EQ(s.FieldText(name), QStringLiteral("a"));
    ASSERT_TRUE(s.Move(3));
    // The second row is read the other way round through the same buffer.
    EXPECT_EQ(s.FieldText(name), QStringLiteral("b"));
    std::memcpy(name, "wert1", 6);
    EXPECT_EQ(s.FieldLong(name), 2);
    EXPECT_EQ(s.FieldLong("WERT1"), 2);
}

TEST_P(DatabaseLayerTest, BoundTextStaysText) {
    const QString hostile = QStringLiteral("x'); DELETE FROM tTest; --");
    DbService s(db());
    s.Open();
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName) VALUES ('bleibt')"));
    s.Execute(QStringLiteral("INSERT INTO tTest (dcName, dnMenge) VALUES ($1, $2)"),
              Params{hostile, std::int64_t{12}});
    ASSERT_EQ(s.OpenQuery(QStringLiteral("SELECT dcName FROM tTest WHERE dnMenge = $1"),
                          Params{std::int64_t{12}}),
              1);
    EXPECT_EQ(s.FieldText("dcName"), hostile);
    s.Close();
    EXPECT_EQ(countRows(), 2);
}

TEST_P(DatabaseLayerTest, SqlDateRoundTripsAcrossDaylightSavingChange) {
    // 29 March 2026: clocks in Germany jump from 02:00 to 03:00.
    const QDateTime before(QDate(2026, 3, 29), QTime(1, 59, 59));
    const QDateTime after(QDate(2026, 3, 29), QTime(3, 0, 0));
    EXPECT_EQ(DbService::SqlDate(before), QStringLiteral("2026-03-29 01:59:59"));
    DbService s(db());
    s.Open();
    s.Execute(QStringLiteral("INSERT INTO tTest (dtBeginn, dtEnde) VALUES ('%1', '%2')")
                  .arg(DbService::SqlDate(before), DbService::SqlDate(after)));
    s.OpenQuery(QStringLiteral("SELECT dtBeginn, dtEnde FROM tTest"));
    EXPECT_EQ(s.FieldDate("dtBeginn"), before);
    EXPECT_EQ(s.FieldDate("dtEnde"), after);
    EXPECT_EQ(s.FieldDate("dtBeginn").secsTo(s.FieldDate("dtEnde")), 1);
}

TEST_P(DatabaseLayerTest, DatabaseClockSpeaksTheWorkstationsLocalTime) {
    // Pauses are stamped by the database; they must match the times the component writes.
    DbService s(db());
    s.Open();
    s.OpenQuery(
        QStringLiteral("SELECT %1 AS jetzt").arg(QLatin1String(dialectFor(GetParam()).now)));
    const QDateTime databaseNow = s.FieldDate("jetzt");
    ASSERT_TRUE(databaseNow.isValid());
    EXPECT_LE(std::abs(databaseNow.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_P(DatabaseLayerTest, FailingStatementRaisesWithDriverMessage) {
    DbService s(db());
    s.Open();
    try {
        s.Execute(QStringLiteral("UPDATE tGibtEsNicht SET x = 1"));
        FAIL() << "kein Fehler";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), err::kDatabase);
        EXPECT_TRUE(e.description().contains(QStringLiteral("tgibtesnicht"), Qt::CaseInsensitive));
        EXPECT_TRUE(e.description().contains(QStringLiteral("SQL: UPDATE tGibtEsNicht")));
    }
    // The connection stays usable after a refused statement.
    EXPECT_EQ(s.Execute(QStringLiteral("INSERT INTO tTest (dcName) VALUES ('danach')")), 1);
}

TEST_P(DatabaseLayerTest, OpenAndCloseReuseTheThreadsConnection) {
    // 600 different texts: more than the statement cache keeps, so it evicts on the way.
    Connection* first = nullptr;
    for (int i = 0; i < 600; ++i) {
        DbService s(db());
        s.Open();
        s.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (%1)").arg(i));
        s.Close();
        Connection* now = db().connection().get();
        if (first == nullptr) {
            first = now;
        }
        ASSERT_EQ(now, first);
    }
    EXPECT_EQ(countRows(), 600);

    // Another thread gets its own connection.
    Connection* other = nullptr;
    std::thread([&] {
        other = db().connection().get();
        db().releaseThreadConnection();
    }).join();
    EXPECT_NE(other, first);
}

TEST_P(DatabaseLayerTest, QueryInsideAnOpenQueryOnTheSameText) {
    DbService outer(db());
    outer.Open();
    for (int i = 1; i <= 3; ++i) {
        outer.Execute(QStringLiteral("INSERT INTO tTest (dnMenge) VALUES (%1)").arg(i));
    }
    const QString sql = QStringLiteral("SELECT dnMenge FROM tTest ORDER BY dnMenge");
    int seen = 0;
    int inner = 0;
    for (bool row = outer.OpenQuery(sql) > 0; row; row = outer.Move(3)) {
        ++seen;
        DbService nested(db());
        nested.Open();
        nested.OpenQuery(sql);
        do {
            ++inner;
        } while (nested.Move(3));
        nested.Close();
        EXPECT_EQ(outer.FieldLong("dnMenge"), seen);
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(inner, 9);
}

TEST_P(DatabaseLayerTest, ProcedureParametersOutputsAndNulls) {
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
    p.AddDate("@Ende", QDateTime());  // an empty date reaches the procedure as NULL
    p.AddLong("@Id", 0);
    EXPECT_NE(p.Execute(0), 0);
    const int firstId = p.OutLong("@Id");
    EXPECT_GT(firstId, 0);
    EXPECT_THROW(p.AddLong("@Unbekannt", 1), OrvError);

    // Values stay set: a second call changes only what it sets anew.
    p.AddText("@Name", QString());
    p.AddLong("@Id", 0);
    p.Execute(0);
    EXPECT_EQ(p.OutLong("@Id"), firstId + 1);
    p.ResetParameters();
    p.Execute(0);
    p.Close();
    EXPECT_THROW(p.Execute(0), OrvError);
    DbProcedure echo(db());
    ASSERT_TRUE(echo.Prepare(QStringLiteral("s_test_echo")));
    echo.AddText("@Text", QStringLiteral("Größe"));
    echo.AddLong("@Zahl", -3);
    echo.AddText("@Antwort", QString());
    echo.Execute();
    EXPECT_EQ(echo.OutText("@Antwort"), QStringLiteral("Größe/-3"));

    DbService s(db());
    s.Open();
    s.OpenQuery(QStringLiteral("SELECT * FROM tTest ORDER BY idTest"));
    EXPECT_EQ(s.FieldText("dcName", QStringLiteral("NULL")), QStringLiteral("vorher"));
    EXPECT_EQ(s.FieldDate("dtBeginn"), kMorning);
    EXPECT_FALSE(s.FieldDate("dtEnde").isValid());
    s.Move(3);
    EXPECT_EQ(s.FieldText("dcName", QStringLiteral("NULL")), QStringLiteral("NULL"));
    EXPECT_EQ(s.FieldLong("dnMenge"), 5);
    s.Move(3);
    EXPECT_EQ(s.FieldLong("dnMenge", -1), -1);
    EXPECT_FALSE(s.FieldDate("dtBeginn").isValid());
}

TEST_P(DatabaseLayerTest, FailedProcedureLeavesNothingHalfWritten) {
    DbProcedure p(db());
    ASSERT_TRUE(p.Prepare(QStringLiteral("S_Test_Twice")));
    p.AddLong("@Menge", -1);
    try {
        p.Execute();
        FAIL() << "kein Fehler";
    } catch (const OrvError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Prozedur: S_Test_Twice")));
    }
    p.AddLong("@Menge", 1);
    p.Execute();
    EXPECT_EQ(countRows(), 1);
}

ORV_INSTANTIATE_FOR_BACKENDS(DatabaseLayerTest);

TEST(DbTargetTest, ParsesTheTwoKindsOfTarget) {
    EXPECT_EQ(DbTarget::parse(QStringLiteral("sqlite:/tmp/a.x"))->sqlitePath,
              QStringLiteral("/tmp/a.x"));
    EXPECT_EQ(DbTarget::parse(QStringLiteral("buero.sqlite"))->backend, Backend::Sqlite);
    const auto pg = DbTarget::parse(QStringLiteral("postgres:host=/tmp port=5432"));
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->backend, Backend::Postgres);
    EXPECT_EQ(pg->conninfo, QStringLiteral("host=/tmp port=5432"));
    EXPECT_EQ(DbTarget::parse(QStringLiteral("postgresql://u@h/db"))->backend, Backend::Postgres);
    EXPECT_FALSE(DbTarget::parse(QStringLiteral("irgendwas")));
    EXPECT_FALSE(DbTarget::parse(QStringLiteral("sqlite:")));
}

TEST(DbTargetTest, DescriptionsNeverShowAPassword) {
    const auto target = [](const char* conninfo) {
        return DbTarget::postgres(QLatin1String(conninfo));
    };
    EXPECT_EQ(target("host=srv PASSWORD = 'ge\\'heim zwei' dbname=k").conninfoWithoutPassword(),
              QStringLiteral("host=srv PASSWORD = *** dbname=k"));
    EXPECT_EQ(target("postgresql://anna:geheim@srv:5432/k?password=x1&sslmode=require")
                  .conninfoWithoutPassword(),
              QStringLiteral("postgresql://anna:***@srv:5432/k?password=***&sslmode=require"));
    EXPECT_EQ(target("postgresql://anna@srv/k").conninfoWithoutPassword(),
              QStringLiteral("postgresql://anna@srv/k"));
    EXPECT_EQ(target("host=/tmp password=geheim").describe(),
              QStringLiteral("PostgreSQL (host=/tmp password=***)"));
}

TEST(CurrencyTest, RoundsHalfToEvenAtTheFourthDecimal) {
    EXPECT_EQ(Currency::fromDouble(1.5).toSqlText(), QStringLiteral("1.5000"));
    EXPECT_EQ(Currency::fromDouble(0.00005).tenThousandths, 0);
    EXPECT_EQ(Currency::fromDouble(0.00015).tenThousandths, 2);
    EXPECT_EQ(Currency::fromDouble(-0.25).toSqlText(), QStringLiteral("-0.2500"));
}

}  // namespace
}  // namespace orv::db
