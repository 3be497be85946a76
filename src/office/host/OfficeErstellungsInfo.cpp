#include "office/host/OfficeErstellungsInfo.h"

#include "office/schema/Migrations.h"
#include "session/diagnostics/Version.h"
#include "persistence/Database.h"
#include "session/diagnostics/OrvError.h"

#include <QRegularExpression>

#include <exception>

namespace orv::office {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString databaseState(db::Database& database) {
    try {
        const int found = currentSchemaVersion(database);
        return QStringLiteral("antwortet, Schemastand %1 (dieses Programm kennt bis %2)")
            .arg(found)
            .arg(latestSchemaVersion());
    } catch (const OrvError& e) {
        return QStringLiteral("antwortet nicht, Fehler %1: %2")
            .arg(e.number())
            .arg(e.description());
    } catch (const std::exception& e) {
        return QStringLiteral("antwortet nicht: %1").arg(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

QString withoutPassword(const QString& conninfo) {
    // Keyword form (password=... or password='...') and the query part of a URI.
    static const QRegularExpression keyword(
        QStringLiteral(R"((password\s*=\s*)('(?:[^'\\]|\\.)*'|[^\s&]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // The user information of a URI: scheme://user:password@host
    static const QRegularExpression userInfo(QStringLiteral(R"((://[^:/@?]*:)[^@/?]*@)"));
    QString masked = conninfo;
    masked.replace(keyword, QStringLiteral("\\1***"));
    masked.replace(userInfo, QStringLiteral("\\1***@"));
    return masked;
}

OfficeErstellungsInfo::OfficeErstellungsInfo(db::Database& database) : database_(database) {}

QString OfficeErstellungsInfo::Info(const QString& command, const QString& library) {
    db::DbTarget shown = database_.target();
    shown.conninfo = withoutPassword(shown.conninfo);
    return QStringLiteral("Befehl: ") + command + kLineBreak + QStringLiteral("Bibliothek: ") +
           library + kLineBreak +
           QStringLiteral("Programm: %1 %2.%3.%4")
               .arg(QLatin1String(version::kProgramName))
               .arg(version::kMajor)
               .arg(version::kMinor)
               .arg(version::kRevision) +
           kLineBreak + QStringLiteral("Bürodatenbank: ") + shown.describe() + kLineBreak +
           QStringLiteral("Zustand der Bürodatenbank: ") + databaseState(database_);
}

}  // namespace orv::office
