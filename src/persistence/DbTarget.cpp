#include "persistence/DbTarget.h"

#include <QRegularExpression>

#include <utility>

namespace orv::db {

DbTarget DbTarget::sqlite(QString path) {
    DbTarget t;
    t.backend = Backend::Sqlite;
    t.sqlitePath = std::move(path);
    return t;
}

DbTarget DbTarget::postgres(QString conninfo) {
    DbTarget t;
    t.backend = Backend::Postgres;
    t.conninfo = std::move(conninfo);
    return t;
}

std::optional<DbTarget> DbTarget::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("sqlite:"))) {
        const QString path = trimmed.mid(7);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return sqlite(path);
    }
    if (trimmed.startsWith(QLatin1String("postgresql://")) ||
        trimmed.startsWith(QLatin1String("postgres://"))) {
        return postgres(trimmed);
    }
    if (trimmed.startsWith(QLatin1String("postgres:"))) {
        return postgres(trimmed.mid(9));
    }
    if (trimmed.endsWith(QLatin1String(".sqlite")) || trimmed.endsWith(QLatin1String(".db"))) {
        return sqlite(trimmed);
    }
    return std::nullopt;
}

QString DbTarget::conninfoWithoutPassword() const {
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

QString DbTarget::describe() const {
    return backend == Backend::Sqlite
               ? QStringLiteral("SQLite-Datei %1").arg(sqlitePath)
               : QStringLiteral("PostgreSQL (%1)").arg(conninfoWithoutPassword());
}

}  // namespace orv::db
