#include "books.h"

#include "dberror.h"
#include "journalkind.h"
#include "money.h"
#include "sqlutil.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

constexpr int ListLimit = 100;

using Kind = BooksFinding::Kind;

// Counts every finding, lists at most ListLimit of each rule.
class Findings
{
public:
    explicit Findings(BooksReport &report) : m_report(report) {}

    void add(const QString &rule, Kind kind, const QString &table, const QString &key, const QString &text)
    {
        (kind == Kind::Imbalance ? m_report.imbalances : m_report.unprovables) += 1;
        Rule &counted = m_rules[rule];
        counted.kind = kind;
        if (counted.listed < ListLimit) {
            ++counted.listed;
            m_report.findings.append({kind, table, key, text});
        } else {
            ++counted.unlisted;
        }
    }

    void finish()
    {
        for (auto rule = m_rules.cbegin(); rule != m_rules.cend(); ++rule) {
            if (rule->unlisted > 0)
                m_report.findings.append({rule->kind, QString(), QString(),
                                          QStringLiteral("……另有 %1 处同类问题没有列出").arg(rule->unlisted)});
        }
    }

private:
    struct Rule
    {
        Kind kind = Kind::Imbalance;
        int listed = 0;
        int unlisted = 0;
    };
    BooksReport &m_report;
    QHash<QString, Rule> m_rules;
};

// A consistent view of the rows for the whole check; nothing is written.
class ReadTransaction
{
public:
    explicit ReadTransaction(const QSqlDatabase &db) : m_db(db) { RunPrepared(m_db, QStringLiteral("begin")); }
    ~ReadTransaction()
    {
        // Ends a read: nothing to undo, and the engine ends it itself if this fails.
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    QSqlDatabase m_db;
};

QString Yuan(Money amount)
{
    return amount.text() + QStringLiteral(" 元");
}

QString Quoted(const QString &text)
{
    return QStringLiteral("“") + text + QStringLiteral("”");
}

int Count(const QSqlDatabase &db, const QString &table)
{
    return RunScalar(db, QStringLiteral("select count(*) from ") + QuoteIdentifier(table)).toInt();
}

const QStringList &StoredKinds()
{
    static const QStringList kinds = [] {
        QStringList texts;
        for (const JournalKind kind : JournalKinds())
            texts.append(StoredText(kind));
        return texts;
    }();
    return kinds;
}

// The columns of a journal row besides its number and kind, and the kinds that set them;
// the other kinds leave them empty.
struct JournalColumn
{
    QString name;
    QStringList setBy;
    enum class Form { Text, Date, Money } form;
};

const QList<JournalColumn> &JournalColumns()
{
    using Form = JournalColumn::Form;
    const QString reg = StoredText(JournalKind::Registration), rent = StoredText(JournalKind::Rental),
                  back = StoredText(JournalKind::Return), top = StoredText(JournalKind::Recharge);
    static const QList<JournalColumn> columns{
        {QStringLiteral("会员编号"), {reg, rent, back, top}, Form::Text},
        {QStringLiteral("碟片编号"), {rent, back}, Form::Text},
        {QStringLiteral("借出日期"), {rent, back}, Form::Date},
        {QStringLiteral("每日租金"), {rent, back}, Form::Money},
        {QStringLiteral("归还日期"), {back}, Form::Date},
        {QStringLiteral("交纳租金"), {back}, Form::Money},
        {QStringLiteral("注册会费"), {reg}, Form::Money},
        {QStringLiteral("交纳会费"), {back, top}, Form::Money},
        {QStringLiteral("日期"), {reg, back, top}, Form::Date},
    };
    return columns;
}

QString SqlList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted.append(QLatin1Char('\'') + text + QLatin1Char('\''));
    return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// An SQL expression giving, for a row of a known kind, what is wrong with its columns
// as "缺少“每日租金”；“日期”应为空；", or '' for a sound row. Built from the fixed
// table above only.
QString ColumnProblems()
{
    QStringList parts;
    for (const JournalColumn &column : JournalColumns()) {
        const QString name = QuoteIdentifier(column.name);
        const QString isSet = QStringLiteral("coalesce(trim(") + name + QStringLiteral("), '') <> ''");
        QStringList others = StoredKinds();
        for (const QString &kind : column.setBy)
            others.removeAll(kind);
        QString expression = QStringLiteral("case when 备注 in ") + SqlList(column.setBy) + QStringLiteral(" and not ")
            + isSet + QStringLiteral(" then '缺少“") + column.name + QStringLiteral("”；'");
        if (!others.isEmpty())
            expression += QStringLiteral(" when 备注 in ") + SqlList(others) + QStringLiteral(" and ") + isSet
                + QStringLiteral(" then '“") + column.name + QStringLiteral("”应为空；'");
        if (column.form == JournalColumn::Form::Date)
            expression += QStringLiteral(" when ") + isSet + QStringLiteral(" and date(") + name
                + QStringLiteral(", '+0 days') is not ") + name + QStringLiteral(" then '“") + column.name
                + QStringLiteral("”不是有效的日期；'");
        if (column.form == JournalColumn::Form::Money)
            expression += QStringLiteral(" when ") + isSet + QStringLiteral(" and typeof(") + name
                + QStringLiteral(") not in ('integer', 'real') then '“") + column.name + QStringLiteral("”不是数字；'");
        parts.append(expression + QStringLiteral(" else '' end"));
    }
    parts.append(QStringLiteral("case when 备注 = '归还' and 归还日期 is not 日期 then '“归还日期”与“日期”不同；' else '' end"));
    return parts.join(QStringLiteral(" || "));
}

QString JournalKey(const QSqlQuery &row, int rowidColumn, int numberColumn)
{
    const QString number = row.value(numberColumn).toString();
    return number.isEmpty() ? QStringLiteral("第 %1 行").arg(row.value(rowidColumn).toLongLong()) : number;
}

void CheckIntegrity(const QSqlDatabase &db, BooksReport &report, Findings &findings)
{
    QStringList problems;
    try {
        QSqlQuery check = RunPrepared(db, QStringLiteral("pragma integrity_check(100)"));
        while (check.next())
            problems.append(check.value(0).toString());
    } catch (const DbError &error) {
        report.intact = false;
        findings.add(QStringLiteral("integrity"), Kind::Imbalance, QString(), QString(),
                     QStringLiteral("数据库文件无法检查：") + error.description());
        return;
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    // Rows that break a rule of their table ("CHECK constraint failed in 碟片", "NULL
    // value in 交易.交易编号") are wrong rows in a sound file: the other checks name them.
    static const QRegularExpression ruleBroken(QStringLiteral("^(?:CHECK constraint failed in |NULL value in )([^.]+)"));
    for (const QString &problem : problems) {
        const QRegularExpressionMatch rule = ruleBroken.match(problem);
        if (rule.hasMatch()) {
            findings.add(QStringLiteral("table rule"), Kind::Imbalance, rule.captured(1), QString(),
                         QStringLiteral("表") + Quoted(rule.captured(1)) + QStringLiteral("中有不符合表的规则的行（")
                             + problem + QStringLiteral("）"));
        } else {
            report.intact = false;
            findings.add(QStringLiteral("integrity"), Kind::Imbalance, QString(), QString(),
                         QStringLiteral("数据库文件已损坏：") + problem);
        }
    }
}

// A number that more than one row of the table carries, as a file from elsewhere
// may hold: "会员编号 HY000001 有 2 个会员".
void CheckNumbersOnce(const QSqlDatabase &db, Findings &findings, const QString &table, const QString &column,
                      const QString &counted)
{
    const QString name = QuoteIdentifier(column);
    QSqlQuery twice = RunPrepared(db, QStringLiteral("select ") + name + QStringLiteral(", count(*) from ")
                                          + QuoteIdentifier(table) + QStringLiteral(" where ") + name
                                          + QStringLiteral(" is not null group by ") + name
                                          + QStringLiteral(" having count(*) > 1 order by min(rowid)"));
    while (twice.next())
        findings.add(table + QStringLiteral(" twice"), Kind::Imbalance, table, twice.value(0).toString(),
                     column + QLatin1Char(' ') + twice.value(0).toString()
                         + QStringLiteral(" 有 %1 ").arg(twice.value(1).toInt()) + counted);
}

void CheckJournal(const QSqlDatabase &db, Findings &findings)
{
    const QString journal = QStringLiteral("交易");
    QSqlQuery kinds = RunPrepared(db, QStringLiteral("select rowid, 交易编号, 备注 from 交易 where 备注 is null or 备注 not in ")
                                          + SqlList(StoredKinds()) + QStringLiteral(" order by rowid"));
    while (kinds.next()) {
        const QString key = JournalKey(kinds, 0, 1);
        const QString kind = kinds.value(2).toString();
        findings.add(QStringLiteral("kind"), Kind::Imbalance, journal, key,
                     QStringLiteral("交易 ") + key
                         + (kind.isEmpty() ? QStringLiteral("：没有备注，不知是哪种交易")
                                           : QStringLiteral("：备注") + Quoted(kind)
                                                 + QStringLiteral("不是“注册”、“租出”、“归还”、“冲值”之一")));
    }

    QSqlQuery numbers = RunPrepared(db, QStringLiteral("select rowid, 交易编号 from 交易 where 交易编号 is null "
                                                       "or typeof(交易编号) <> 'text' or 交易编号 not glob 'JY[0-9]*' "
                                                       "or substr(交易编号, 3) glob '*[^0-9]*' order by rowid"));
    while (numbers.next()) {
        const QString key = JournalKey(numbers, 0, 1);
        findings.add(QStringLiteral("number"), Kind::Imbalance, journal, key,
                     QStringLiteral("交易记录第 %1 行：交易编号").arg(numbers.value(0).toLongLong())
                         + Quoted(numbers.value(1).toString()) + QStringLiteral("不是“JY”加数字"));
    }

    CheckNumbersOnce(db, findings, journal, QStringLiteral("交易编号"), QStringLiteral("条交易记录"));

    QSqlQuery columns = RunPrepared(db, QStringLiteral("select rowid, 交易编号, 备注, problems from (select rowid, 交易编号, 备注, ")
                                            + ColumnProblems() + QStringLiteral(" as problems from 交易 where 备注 in ")
                                            + SqlList(StoredKinds())
                                            + QStringLiteral(") where problems <> '' order by rowid"));
    while (columns.next()) {
        const QString key = JournalKey(columns, 0, 1);
        QString problems = columns.value(3).toString();
        problems.chop(1);
        findings.add(QStringLiteral("columns"), Kind::Imbalance, journal, key,
                     QStringLiteral("交易 ") + key + QStringLiteral("（") + columns.value(2).toString()
                         + QStringLiteral("）：") + problems);
    }

    // The rent of a return is the rate recorded at the rental times the days out, at
    // least one.
    QSqlQuery rents = RunPrepared(
        db, QStringLiteral("select rowid, 交易编号, 每日租金, 交纳租金, days from (select rowid, 交易编号, 每日租金, 交纳租金, "
                           "max(1, cast(julianday(归还日期) - julianday(借出日期) as integer)) as days from 交易 "
                           "where 备注 = '归还' and date(借出日期, '+0 days') is 借出日期 "
                           "and date(归还日期, '+0 days') is 归还日期 and typeof(每日租金) in ('integer', 'real') "
                           "and typeof(交纳租金) in ('integer', 'real')) order by rowid"));
    while (rents.next()) {
        const Money rate = Money::fromStored(rents.value(2));
        const Money charged = Money::fromStored(rents.value(3));
        const int days = rents.value(4).toInt();
        if (charged == rate * days)
            continue;
        const QString key = JournalKey(rents, 0, 1);
        findings.add(QStringLiteral("rent"), Kind::Imbalance, journal, key,
                     QStringLiteral("交易 ") + key + QStringLiteral("（归还）：交纳租金 ") + Yuan(charged)
                         + QStringLiteral("，按每日租金 ") + Yuan(rate) + QStringLiteral(" × %1 天应为 ").arg(days)
                         + Yuan(rate * days));
    }
}

QString MemberName(const QString &number, const QString &name)
{
    return QStringLiteral("会员 ") + number + (name.isEmpty() ? QString() : QStringLiteral("（") + name + QStringLiteral("）"));
}

QStringList OpenRentals(const QSqlDatabase &db, const QString &member)
{
    QStringList numbers;
    QSqlQuery open = RunPrepared(db,
                                 QStringLiteral("select 交易编号 from 交易 where 会员编号 = ? and 备注 = '租出' "
                                                "order by rowid limit 10"),
                                 {member});
    while (open.next())
        numbers.append(open.value(0).toString());
    return numbers;
}

void CheckMembers(const QSqlDatabase &db, Findings &findings)
{
    const QString members = QStringLiteral("会员");
    CheckNumbersOnce(db, findings, members, QStringLiteral("会员编号"), QStringLiteral("个会员"));

    // A member's own rows are those after the last 注册 row of the number: a number
    // given again after a delete starts a new member.
    QSqlQuery rows = RunPrepared(
        db, QStringLiteral(
                "select m.会员编号, m.会员姓名, m.会员类型, m.帐户余额, m.借阅数量, "
                "(select count(*) from 交易 t where t.会员编号 = m.会员编号 and t.备注 = '租出'), "
                "r.rowid is not null, r.交易编号, r.注册会费, typeof(r.注册会费) in ('integer', 'real'), "
                "(select coalesce(sum(cast(round(t.交纳会费 * 100) as integer)), 0) from 交易 t "
                "  where t.会员编号 = m.会员编号 and t.rowid > r.rowid and t.备注 in ('冲值', '归还')), "
                "(select coalesce(sum(cast(round(t.交纳租金 * 100) as integer)), 0) from 交易 t "
                "  where t.会员编号 = m.会员编号 and t.rowid > r.rowid and t.备注 = '归还'), "
                "(select coalesce(k.注册费用, 0) from 会员类型 k where trim(k.会员类型, ?) = trim(m.会员类型, ?) "
                "  order by k.rowid limit 1) "
                "from 会员 m left join 交易 r on r.rowid = (select max(t.rowid) from 交易 t "
                "  where t.会员编号 = m.会员编号 and t.备注 = '注册') "
                "order by m.rowid"),
        // The type as a registration finds it: by its name without the blanks around it.
        {Blanks(), Blanks()});
    while (rows.next()) {
        const QString number = rows.value(0).toString();
        const QString who = MemberName(number, rows.value(1).toString());
        const QString type = rows.value(2).toString();
        const Money balance = Money::fromStored(rows.value(3));
        const int borrowed = rows.value(4).toInt();
        const int out = rows.value(5).toInt();
        const bool registered = rows.value(6).toBool();

        if (borrowed != out) {
            const QStringList open = OpenRentals(db, number);
            findings.add(QStringLiteral("borrowed"), Kind::Imbalance, members, number,
                         who + QStringLiteral("：借阅数量为 %1，交易记录中未归还的出租有 %2 条").arg(borrowed).arg(out)
                             + (open.isEmpty() ? QString()
                                               : QStringLiteral("（") + open.join(QStringLiteral("、"))
                                                     + (out > open.size() ? QStringLiteral("……") : QString())
                                                     + QStringLiteral("）"))
                             + (borrowed > out && !registered
                                    ? QStringLiteral("；交易记录清空前借出的碟片在归还窗口中已找不到")
                                    : QString()));
        }

        if (!registered) {
            findings.add(QStringLiteral("no registration"), Kind::Unprovable, members, number,
                         who + QStringLiteral("：交易记录中没有此会员的注册记录（交易记录清空过，或会员不是用本程序登记的），"
                                              "帐户余额 ")
                             + Yuan(balance) + QStringLiteral("无法核对"));
            continue;
        }
        const QString registration = rows.value(7).toString();
        if (!rows.value(9).toBool()) {
            findings.add(QStringLiteral("no fee"), Kind::Unprovable, members, number,
                         who + QStringLiteral("：注册记录 ") + registration + QStringLiteral(" 没有注册会费，帐户余额无法核对"));
            continue;
        }
        const Money paid = Money::fromStored(rows.value(8));
        const Money paidIn = Money::fromFen(rows.value(10).toLongLong());
        const Money rent = Money::fromFen(rows.value(11).toLongLong());
        const bool typeKnown = !rows.value(12).isNull();
        const Money fee = Money::fromStored(rows.value(12));
        // What the registration must have left: the rest follows from the journal.
        const Money opening = balance - paidIn + rent;
        if (typeKnown && paid - opening == fee)
            continue;
        const QString history = QStringLiteral("注册时交纳 ") + Yuan(paid) + QStringLiteral("（") + registration
            + QStringLiteral("），此后冲值和现金共 ") + Yuan(paidIn) + QStringLiteral("，租金共 ") + Yuan(rent);
        const QString today = typeKnown ? QString(QStringLiteral("按会员类型") + Quoted(type) + QStringLiteral("现在的注册费用 ")
                                                  + Yuan(fee) + QStringLiteral("应为 ") + Yuan(paid - fee + paidIn - rent))
                                        : QString(QStringLiteral("会员类型") + Quoted(type) + QStringLiteral("已不存在"));
        if (opening >= Money() && opening <= paid) {
            findings.add(QStringLiteral("fee"), Kind::Unprovable, members, number,
                         who + QStringLiteral("：帐户余额 ") + Yuan(balance) + QStringLiteral("，") + today
                             + QStringLiteral("；注册时收取的注册费用若是 ") + Yuan(paid - opening)
                             + QStringLiteral("则相符。注册后改过注册费用或会员类型时，交易记录无法证明（") + history
                             + QStringLiteral("）"));
        } else {
            findings.add(QStringLiteral("balance"), Kind::Imbalance, members, number,
                         who + QStringLiteral("：帐户余额 ") + Yuan(balance) + QStringLiteral("与交易记录不符。") + history
                             + QStringLiteral("，无论注册费用是多少，帐户余额都应在 ") + Yuan(paidIn - rent)
                             + QStringLiteral("到 ") + Yuan(paid + paidIn - rent) + QStringLiteral("之间（") + today
                             + QStringLiteral("）"));
        }
    }

    // The return window takes the rent from the member's account: without the member
    // the disc cannot come back.
    QSqlQuery orphans = RunPrepared(db, QStringLiteral("select rowid, 交易编号, 会员编号, 碟片编号 from 交易 t "
                                                       "where 备注 = '租出' and not exists (select 1 from 会员 m "
                                                       "where m.会员编号 = t.会员编号) order by rowid"));
    while (orphans.next()) {
        const QString key = JournalKey(orphans, 0, 1);
        findings.add(QStringLiteral("orphan"), Kind::Imbalance, QStringLiteral("交易"), key,
                     QStringLiteral("交易 ") + key + QStringLiteral("：会员 ") + orphans.value(2).toString()
                         + QStringLiteral(" 已不存在，这次出租（碟片 ") + orphans.value(3).toString()
                         + QStringLiteral("）无法归还"));
    }
}

void CheckDiscs(const QSqlDatabase &db, Findings &findings)
{
    const QString discs = QStringLiteral("碟片");
    CheckNumbersOnce(db, findings, discs, QStringLiteral("碟片编号"), QStringLiteral("种碟片"));

    // The day the journal begins: rentals before it may have been cleared.
    QString begins;
    QSqlQuery first = RunPrepared(db, QStringLiteral("select coalesce(nullif(借出日期, ''), 日期) from 交易 "
                                                     "order by rowid limit 1"));
    if (first.next())
        begins = first.value(0).toString();
    first.finish();

    QSqlQuery rows = RunPrepared(
        db, QStringLiteral(
                "select d.碟片编号, d.片名, d.库存数量, d.借出次数, d.入库日期, "
                "date(d.入库日期, '+0 days') is d.入库日期, "
                "(select count(*) from 交易 t where t.碟片编号 = d.碟片编号 and t.备注 in ('租出', '归还') "
                "  and t.借出日期 > d.入库日期), "
                "(select count(*) from 交易 t where t.碟片编号 = d.碟片编号 and t.备注 in ('租出', '归还') "
                "  and t.借出日期 = d.入库日期), "
                "(select count(*) from 交易 t where t.碟片编号 = d.碟片编号 and t.备注 in ('租出', '归还')) "
                "from 碟片 d order by d.rowid"));
    while (rows.next()) {
        const QString number = rows.value(0).toString();
        const QString name = rows.value(1).toString();
        const QString what = QStringLiteral("碟片 ") + number
            + (name.isEmpty() ? QString() : QStringLiteral("（") + name + QStringLiteral("）"));
        if (!rows.value(2).isNull() && rows.value(2).toLongLong() < 0)
            findings.add(QStringLiteral("stock"), Kind::Imbalance, discs, number,
                         what + QStringLiteral("：库存数量为 %1，不能小于 0").arg(rows.value(2).toLongLong()));

        const qint64 count = rows.value(3).toLongLong();
        const QString stocked = rows.value(4).toString();
        const bool dated = rows.value(5).toBool();
        // Rentals that are surely this title's, and those on its stocking day that may
        // be an earlier title's under the same number.
        const qint64 after = dated ? rows.value(6).toLongLong() : 0;
        const qint64 sameDay = dated ? rows.value(7).toLongLong() : rows.value(8).toLongLong();
        const qint64 journal = after + sameDay;
        if (count == journal)
            continue;
        const QString rented = what + QStringLiteral("：借出次数为 %1，交易记录中").arg(count);
        if (count > journal) {
            const bool covered = dated && !begins.isEmpty() && begins < stocked;
            const QString text = rented + (dated ? QStringLiteral("入库日期 ") + stocked + QStringLiteral(" 起") : QString())
                + QStringLiteral("的出租只有 %1 次").arg(journal);
            if (covered)
                findings.add(QStringLiteral("count"), Kind::Imbalance, discs, number,
                             text + QStringLiteral("（交易记录从 ") + begins + QStringLiteral(" 开始，早于入库日期）"));
            else
                findings.add(QStringLiteral("count unproved"), Kind::Unprovable, discs, number,
                             text + (begins.isEmpty() ? QStringLiteral("；交易记录是空的")
                                                      : QStringLiteral("；交易记录从 ") + begins + QStringLiteral(" 才开始"))
                                 + QStringLiteral("，清空过的交易记录无法证明更早的出租"));
        } else if (count >= after && sameDay > 0) {
            findings.add(QStringLiteral("count unproved"), Kind::Unprovable, discs, number,
                         rented + QStringLiteral("此编号的出租有 %1 次，其中 %2 次").arg(journal).arg(sameDay)
                             + (dated ? QStringLiteral("在入库当天（") + stocked + QStringLiteral("）")
                                      : QStringLiteral("无法与入库日期“") + stocked + QStringLiteral("”比较"))
                             + QStringLiteral("，可能属于同一编号以前的碟片，交易记录无法证明"));
        } else {
            findings.add(QStringLiteral("count"), Kind::Imbalance, discs, number,
                         rented + QStringLiteral("入库日期 ") + stocked + QStringLiteral(" 之后的出租有 %1 次").arg(after));
        }
    }
}

}

BooksReport CheckBooks(const QSqlDatabase &db)
{
    BooksReport report;
    Findings findings(report);
    ReadTransaction read(db);
    CheckIntegrity(db, report, findings);
    if (report.intact) {
        report.members = Count(db, QStringLiteral("会员"));
        report.discs = Count(db, QStringLiteral("碟片"));
        report.journalRows = Count(db, QStringLiteral("交易"));
        CheckJournal(db, findings);
        CheckMembers(db, findings);
        CheckDiscs(db, findings);
    }
    findings.finish();
    return report;
}

QString BooksReport::text() const
{
    QStringList lines;
    if (!intact)
        lines.append(QStringLiteral("数据检查：数据库文件已损坏，其余检查没有进行。"));
    else if (!balanced())
        lines.append(QStringLiteral("数据检查：帐目不符，共 %1 处。").arg(imbalances));
    else
        lines.append(QStringLiteral("数据检查：帐目相符。"));
    if (intact) {
        if (unprovables > 0)
            lines.append(QStringLiteral("另有 %1 处交易记录无法证明对错，不算不符。").arg(unprovables));
        lines.append(QStringLiteral("检查了会员 %1 人、碟片 %2 种、交易记录 %3 条。").arg(members).arg(discs).arg(journalRows));
    }
    const auto section = [&](Kind kind, const QString &heading) {
        bool first = true;
        for (const BooksFinding &finding : findings) {
            if (finding.kind != kind)
                continue;
            if (first)
                lines << QString() << heading;
            first = false;
            lines.append(finding.text);
        }
    };
    section(Kind::Imbalance, QStringLiteral("不符："));
    section(Kind::Unprovable, QStringLiteral("无法核对（注册后改过注册费用或会员类型、清空过交易记录、编号重复使用时，交易记录不能证明）："));
    return lines.join(QLatin1Char('\n'));
}
