#include "schema.h"

#include "dberror.h"
#include "passwords.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// A plain engine handle for making and checking files, apart from the windows'
// connections.
class Handle
{
public:
    Handle(const QString &path, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3 *get() const { return m_db; }
    DbError error() const
    {
        return DbError(QStringLiteral("数据库操作失败（") + QString::fromUtf8(sqlite3_errmsg(m_db))
                           + QStringLiteral("）"),
                       sqlite3_extended_errcode(m_db));
    }
    void exec(const QByteArray &sql) const
    {
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw error();
    }
    // The first column of each row of a query without parameters.
    QStringList column(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw error();
        QStringList values;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw error();
        return values;
    }

private:
    sqlite3 *m_db = nullptr;
    int m_rc;
};

QByteArray schemaScript()
{
    QFile file(QStringLiteral(":/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("程序缺少数据库结构文件"), DbCode::Error);
    return file.readAll();
}

QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

SchemaReference buildReference()
{
    Handle db(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    if (!db.ok())
        throw db.error();
    db.exec(schemaScript());
    SchemaReference reference;
    reference.version = db.column("PRAGMA user_version").value(0).toInt();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.get(),
                           "select type, name, tbl_name, sql from sqlite_master "
                           "where sql is not null and name not like 'sqlite!_%' escape '!' order by rowid",
                           -1, &statement, nullptr)
        != SQLITE_OK)
        throw db.error();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        reference.objects.append({columnText(statement, 0), columnText(statement, 1), columnText(statement, 2),
                                  columnText(statement, 3)});
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw db.error();
    return reference;
}

}

const SchemaReference &ProgramSchema()
{
    static const SchemaReference reference = buildReference();
    return reference;
}

QStringList SchemaTables()
{
    return {QStringLiteral("管理员"), QStringLiteral("语言"), QStringLiteral("类别"), QStringLiteral("供货商"),
            QStringLiteral("会员类型"), QStringLiteral("碟片"), QStringLiteral("会员"), QStringLiteral("交易")};
}

QStringList SchemaViews()
{
    return {QStringLiteral("会员查询"), QStringLiteral("出租查询"), QStringLiteral("归还查询"),
            QStringLiteral("收入查询"), QStringLiteral("收入统计")};
}

void CreateDatabaseFile(const QString &path, const QString &adminName, const QString &adminPassword)
{
    if (QFile::exists(path))
        throw DbError(QStringLiteral("文件已存在，不会覆盖：") + path, DbCode::CantOpen);
    const QString stored = HashPassword(adminPassword);
    try {
        Handle db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!db.ok())
            throw db.error();
        db.exec("BEGIN");
        db.exec(schemaScript());
        sqlite3_stmt *insert = nullptr;
        if (sqlite3_prepare_v2(db.get(), "insert into 管理员 (编号, 管理帐号, 管理密码, 管理权限) values (1, ?, ?, '管理员')",
                               -1, &insert, nullptr)
            != SQLITE_OK)
            throw db.error();
        const QByteArray name = adminName.toUtf8();
        const QByteArray hash = stored.toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(insert);
        sqlite3_finalize(insert);
        if (rc != SQLITE_DONE)
            throw db.error();
        db.exec("COMMIT");
    } catch (...) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
}

QString CheckDatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件：") + path;
    if (file.read(16) != QByteArray("SQLite format 3", 16))
        return QStringLiteral("所选文件不是数据库文件");
    file.close();

    Handle db(path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return QStringLiteral("无法打开所选数据库文件");
    try {
        if (db.column("PRAGMA application_id") != QStringList{QString::number(DatabaseApplicationId)})
            return QStringLiteral("所选文件不是本系统的数据库");
        const QStringList tables = db.column("select name from sqlite_master where type = 'table'");
        const QStringList views = db.column("select name from sqlite_master where type = 'view'");
        for (const QString &table : SchemaTables()) {
            if (!tables.contains(table))
                return QStringLiteral("所选数据库缺少表“") + table + QStringLiteral("”");
        }
        for (const QString &view : SchemaViews()) {
            if (!views.contains(view))
                return QStringLiteral("所选数据库缺少查询“") + view + QStringLiteral("”");
        }
        if (db.column("PRAGMA integrity_check") != QStringList{QStringLiteral("ok")})
            return QStringLiteral("所选数据库文件已损坏");
    } catch (const DbError &error) {
        return QStringLiteral("所选数据库文件无法读取：") + error.description();
    }
    return {};
}
