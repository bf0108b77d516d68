/*
 * Audits the shop's database against its own journal without writing. CheckBooks opens one read
 * transaction and tests the file first; only an intact file goes on. Members and discs are then
 * loaded, a single pass over the journal checks each row and adds up totals per number, and those
 * totals are compared with the stored balances and counts. What contradicts the journal is an
 * imbalance; what the journal can neither confirm nor refute is unprovable. Findings gathers both
 * into the report, and its finish must run after the last add.
 */
#include "books.h"

#include "dberror.h"
#include "dialect.h"
#include "journalkind.h"
#include "money.h"
#include "sqlutil.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace {

// Applies to each rule separately, so a flood of one kind of error does not crowd out the others.
constexpr int ListLimit = 100;

using Kind = BooksFinding::Kind;

// Counts every finding, lists at most ListLimit of each rule.
class Findings
{
public:
    // Keeps a reference: the report must outlive this object.
    explicit Findings(BooksReport &report) : m_report(report) {}

    // The rule is only a key for grouping and never reaches the report. One rule should keep to
    // one kind, since the closing line of finish carries the kind that was added last.
    void add(const QString &rule, Kind kind, const QString &table, const QString &key, const QString &text)
    {
        (kind == Kind::Imbalance ? m_report.imbalances : m_report.unprovables) += 1;
        // The first use of a rule creates its entry with zero counts. With 130 findings of one
        // rule, 100 are listed, 30 go to unlisted, and the report's total still rises by 130.
        Rule &counted = m_rules[rule];
        counted.kind = kind;
        if (counted.listed < ListLimit) {
            ++counted.listed;
            m_report.findings.append({kind, table, key, text});
        } else {
            ++counted.unlisted;
        }
    }

    // Findings counted but not listed, as those past the limit are.
    void addUnlisted(const QString &rule, Kind kind, int count)
    {
        (kind == Kind::Imbalance ? m_report.imbalances : m_report.unprovables) += count;
        Rule &counted = m_rules[rule];
        counted.kind = kind;
        counted.unlisted += count;
    }

    // Call it once, after all findings: it appends one line for each rule that went past the
    // limit, and a second call would append them again.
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
    // The transaction starts before the first check reads, so sales made meanwhile by another
    // connection cannot make members, discs and journal disagree.
    explicit ReadTransaction(const QSqlDatabase &db) : m_db(db) { DialectOf(m_db).beginRead(m_db); }
    ~ReadTransaction()
    {
        // Ends a read: nothing to undo, and the engine ends it itself if this fails.
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
    }
    // A copy would roll back the same transaction a second time, or too early.
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    // A handle on the caller's connection, not a connection of its own, so the queries of the
    // checks run inside the transaction.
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

// The columns of a journal row besides its number and kind, and the kinds that set them;
// the other kinds leave them empty.
struct JournalColumn
{
    QString name;
    // A kind listed here must have the column set; a kind not listed must leave it empty.
    QList<JournalKind> setBy;
    // The test a set value has to pass: a date must be a real day, money must be stored as a
    // number, and text is not tested further.
    enum class Form { Text, Date, Money } form;
};

// The order is relied on elsewhere: the select list of ReadJournal is built from it, its Column
// enum repeats it, and ColumnProblems reaches two dates by position. A column added or moved here
// must be moved there too.
const QList<JournalColumn> &JournalColumns()
{
    using Form = JournalColumn::Form;
    const JournalKind reg = JournalKind::Registration, rent = JournalKind::Rental, back = JournalKind::Return,
                      top = JournalKind::Recharge;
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

// "JY" and its counter's digits, as a text.
bool IsJournalNumber(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    // At least one digit must follow and only 0 to 9 count: "JY000123" passes, "JY" alone does
    // not.
    return text.size() > 2 && text.startsWith(QStringLiteral("JY"))
        && std::all_of(text.cbegin() + 2, text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The engine's text of a value: a number as the engine writes it is set, a text or a
// blob without the spaces around it (trim() takes spaces alone) must not be empty.
bool IsSet(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return c != ' '; });
    }
    // A number is set even when it is 0, so a registration fee of 0 is not reported as missing.
    if (value.typeId() != QMetaType::QString)
        return true;
    const QString text = value.toString();
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' '; });
}

// Goes by the stored type, not by the look: an amount kept as the text "2.5" is no number here.
bool IsNumber(const QVariant &value)
{
    return !value.isNull() && (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double
        || value.typeId() == QMetaType::Int);
}

// A day as the engine writes one: "yyyy-mm-dd" of a day that exists, years 0000 to
// 9999 in the proleptic Gregorian calendar (what date(value, '+0 days') gives back
// unchanged). Its number of days from 0000-03-01, for the days between two.
std::optional<qint64> DayNumber(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    // Length and dashes are tested first, so the fixed positions below are sure to exist.
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = starts[part]; i < starts[part] + lengths[part]; ++i) {
            const QChar c = text.at(i);
            if (c < u'0' || c > u'9')
                return std::nullopt;
            parts[part] = parts[part] * 10 + c.digitValue();
        }
    }
    const int year = parts[0], month = parts[1], day = parts[2];
    // 2000 and 2024 are leap years, 1900 is not.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Counted in years that begin on March 1st, so that a leap day ends its year.
    const int y = month <= 2 ? year - 1 : year;
    // March becomes month 0 and February month 11. The term (153 * m + 2) / 5 below then gives the
    // days before the month: 0 for March, 31 for April, 61 for May.
    const int m = month <= 2 ? month + 9 : month - 3;
    // Only differences matter to the caller: 2024-02-28 gives 739249 and 2024-03-01 gives 739251,
    // two days apart because of the leap day.
    return qint64(365) * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
}

// The engine's IS between two values of a row: NULLs are the same, numbers by value.
bool SameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // An amount may come back as a whole number in one column and as a double in another, so 3 and
    // 3.0 must match.
    if (IsNumber(a) && IsNumber(b))
        return a.toDouble() == b.toDouble();
    // Values of different types differ, so the text "3" is not the number 3.
    return a.typeId() == b.typeId() && a == b;
}

// What is wrong with the columns of a row of a known kind, as "缺少“每日租金”；“日期”应
// 为空", or nothing for a sound row. `values` are the row's, in the order of
// JournalColumns().
QString ColumnProblems(JournalKind kind, const QVariant *values)
{
    QString problems;
    const QList<JournalColumn> &columns = JournalColumns();
    // Reports at most one problem per column: presence is tested before form, so an empty date is
    // called missing and not invalid as well. The values array must be as long as the column list.
    for (int i = 0; i < columns.size(); ++i) {
        const JournalColumn &column = columns.at(i);
        const QVariant &value = values[i];
        const bool set = IsSet(value);
        const bool setHere = column.setBy.contains(kind);
        if (setHere && !set)
            problems += QStringLiteral("缺少“") + column.name + QStringLiteral("”；");
        else if (!setHere && set)
            problems += QStringLiteral("“") + column.name + QStringLiteral("”应为空；");
        else if (set && column.form == JournalColumn::Form::Date && !DayNumber(value))
            problems += QStringLiteral("“") + column.name + QStringLiteral("”不是有效的日期；");
        else if (set && column.form == JournalColumn::Form::Money && !IsNumber(value))
            problems += QStringLiteral("“") + column.name + QStringLiteral("”不是数字；");
    }
    // 归还日期 and 日期, fifth and last of the columns.
    if (kind == JournalKind::Return && !SameValue(values[4], values[8]))
        problems += QStringLiteral("“归还日期”与“日期”不同；");
    // Takes off the last "；"; on an empty text it does nothing, which keeps a sound row's result
    // empty.
    problems.chop(1);
    return problems;
}

// Clears report.intact when the file is damaged or cannot be checked, and CheckBooks then skips
// every other check, since rows read from such a file would prove nothing. A stop sets
// report.cancelled and adds no finding.
void CheckIntegrity(const QSqlDatabase &db, FileCheck fileCheck, BooksReport &report, Findings &findings,
                    const BooksProgress &progress)
{
    QStringList problems;
    // A callback that returns false asks for a stop. The pair 0, 0 stands for a step whose length
    // is not known.
    if (progress && !progress(0, 0)) {
        report.cancelled = true;
        return;
    }
    try {
        // The engine's check gives no progress of its own: only a stop, between its steps.
        const StatementWatch watch(db, [&] { return !progress || progress(0, 0); });
        // An empty statement means there is nothing to run for this engine, and the file then
        // counts as intact.
        const QString statement = DialectOf(db).pageCheck(fileCheck == FileCheck::Full);
        if (statement.isEmpty())
            return;
        QSqlQuery check = RunPrepared(db, statement);
        while (check.next())
            problems.append(check.value(0).toString());
        // The loop above ends in the same way at the last row, after a stop and after an error.
        // Both exceptions are ruled out before the collected rows are taken as the whole answer.
        if (watch.stopped()) {
            report.cancelled = true;
            return;
        }
        if (check.lastError().isValid())
            throw DbError::fromSql(check.lastError());
    } catch (const DbError &error) {
        // The low byte holds the primary result code, so extended forms of the interrupt code are
        // recognised too. Without this test a stop by the user would be reported as a damaged
        // file.
        if ((error.code() & 0xff) == DbCode::Interrupted) {
            report.cancelled = true;
            return;
        }
        report.intact = false;
        findings.add(QStringLiteral("integrity"), Kind::Imbalance, QString(), QString(),
                     QStringLiteral("数据库文件无法检查：") + error.description());
        return;
    }
    // A sound file answers with exactly one row, "ok".
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    // Rows that break a rule of their table ("CHECK constraint failed in 碟片", "NULL
    // value in 交易.交易编号") are wrong rows in a sound file: the other checks name them.
    static const QRegularExpression ruleBroken(QStringLiteral("^(?:CHECK constraint failed in |NULL value in )([^.]+)"));
    for (const QString &problem : problems) {
        // The capture ends at a dot, so "NULL value in 交易.交易编号" yields the table 交易. Such a
        // problem leaves intact as it is, and the other checks still run.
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
    // Rows without a number are left out, or they would all count as one repeated number. Each
    // repeated number gives one finding however many rows carry it, in the order of its first row.
    QSqlQuery twice = RunPrepared(db, QStringLiteral("select ") + name + QStringLiteral(", count(*) from ")
                                          + QuoteIdentifier(table) + QStringLiteral(" where ") + name
                                          + QStringLiteral(" is not null group by ") + name
                                          + QStringLiteral(" having count(*) > 1 order by min(rowid)"));
    while (twice.next())
        findings.add(table + QStringLiteral(" twice"), Kind::Imbalance, table, twice.value(0).toString(),
                     column + QLatin1Char(' ') + twice.value(0).toString()
                         + QStringLiteral(" 有 %1 ").arg(twice.value(1).toInt()) + counted);
}

// The findings of one read of the journal, given to Findings later in the order the
// report lists its rules: at most ListLimit of each rule are kept, the rest counted.
class Held
{
public:
    void add(Kind kind, const QString &table, const QString &key, const QString &text)
    {
        // The limit equals that of Findings, so nothing is kept here that would not be listed
        // there.
        if (m_listed.size() < ListLimit)
            m_listed.append({kind, table, key, text});
        else
            ++m_unlisted;
    }
    void giveTo(Findings &findings, const QString &rule) const
    {
        for (const BooksFinding &finding : m_listed)
            findings.add(rule, finding.kind, finding.table, finding.key, finding.text);
        // The rest is counted under the first finding's kind, so one Held must collect a single
        // kind. The list cannot be empty here: unlisted rises only once the list is full.
        if (m_unlisted > 0)
            findings.addUnlisted(rule, m_listed.first().kind, m_unlisted);
    }

private:
    QList<BooksFinding> m_listed;
    int m_unlisted = 0;
};

// A member as the books see it: the row, and what the journal holds of its number.
struct Member
{
    bool numbered = false; // a row without a number has no rows in the journal
    QString number;
    QString name;
    QString type;
    Money balance;
    // The count stored in the member's row, to be compared with MemberRows::out.
    int borrowed = 0;
    QVariant typeFee; // null: the type is gone
};

// What the journal holds of one member number. A member's own rows are those after
// the last 注册 row of the number: a number given again after a delete starts a new
// member.
struct MemberRows
{
    // Rows still marked as a rental under the number. Unlike the other fields it survives a new
    // registration row.
    int out = 0;
    bool registered = false;
    // The journal number of the last registration, quoted in the messages.
    QString registration;
    // The amount handed over at registration, before the fee of the member's type is taken off;
    // kept as stored, so that a missing amount can be told from 0.
    QVariant paid;
    bool paidIsNumber = false;
    // Money paid into the account after the registration, by recharges and by cash at a return.
    Money paidIn;
    Money rent;
};

struct Disc
{
    // A disc without a number is not entered in the lookup by number, so its totals below stay 0.
    bool numbered = false;
    QString number;
    QString name;
    // Kept as stored: an empty stock must not read as 0.
    QVariant stock;
    qint64 count = 0;
    QString stocked;
    // Whether the stocking day is a valid date. Only then may rentals be compared with it.
    bool dated = false;
    // Rentals under the number: after the stocking day, on it, and all of them.
    qint64 after = 0;
    qint64 sameDay = 0;
    qint64 all = 0;
};

QList<Member> ReadMembers(const QSqlDatabase &db)
{
    QList<Member> members;
    // The subquery tells two cases apart: a type that exists without a fee gives 0 through
    // coalesce, a type that is gone gives no row and so null. CheckMember treats only the second
    // as unknown. If several types match once trimmed, the first stored one counts.
    QSqlQuery rows = RunPrepared(
        db, QStringLiteral("select m.会员编号, m.会员姓名, m.会员类型, m.帐户余额, m.借阅数量, "
                           "(select coalesce(k.注册费用, 0) from 会员类型 k where trim(k.会员类型, ?) = trim(m.会员类型, ?) "
                           "  order by k.rowid limit 1) "
                           "from 会员 m order by m.rowid"),
        // The type as a registration finds it: by its name without the blanks around it.
        {Blanks(), Blanks()});
    // The values fill Member by position, so the select list, this list and the fields must keep
    // the same order.
    while (rows.next())
        members.append({!rows.value(0).isNull(), rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                        Money::fromStored(rows.value(3)), rows.value(4).toInt(), rows.value(5)});
    return members;
}

QList<Disc> ReadDiscs(const QSqlDatabase &db)
{
    QList<Disc> discs;
    // The engine itself judges the stocking day and returns the verdict as a sixth column.
    QSqlQuery rows = RunPrepared(db, QStringLiteral("select 碟片编号, 片名, 库存数量, 借出次数, 入库日期, ")
                                         + DialectOf(db).isDate(QStringLiteral("入库日期"))
                                         + QStringLiteral(" from 碟片 order by rowid"));
    while (rows.next()) {
        Disc disc;
        disc.numbered = !rows.value(0).isNull();
        disc.number = rows.value(0).toString();
        disc.name = rows.value(1).toString();
        disc.stock = rows.value(2);
        disc.count = rows.value(3).toLongLong();
        disc.stocked = rows.value(4).toString();
        disc.dated = rows.value(5).toBool();
        discs.append(disc);
    }
    return discs;
}

// The journal read once, in stored order: each row's own rules, and the totals of its
// member and its disc.
struct JournalRead
{
    // One collector per rule. They are passed on only after the read, so the report is ordered by
    // rule and not by journal row.
    Held kinds, numbers, columns, rents, orphans;
    // The numbers rose row by row, so none is given twice.
    bool numbersRise = true;
    // Counts every row read, also those whose kind is unknown.
    int rows = 0;
    QString begins; // the day the journal begins
    bool cancelled = false;
};

// Writes its totals straight into the maps it is given. The disc pointers lead into the caller's
// list, which must not change while this runs. Discs that share a number each receive the same
// rentals.
JournalRead ReadJournal(const QSqlDatabase &db, QHash<QString, MemberRows> &members,
                        const QHash<QString, QList<Disc *>> &discs, const BooksProgress &progress)
{
    const QString journal = QStringLiteral("交易");
    JournalRead read;
    // The highest rowid serves as the end mark for progress; an empty journal gives 0.
    const qint64 last = RunScalar(db, QStringLiteral("select max(rowid) from 交易")).toLongLong();
    // The row's number and kind, then the columns in the order of JournalColumns(),
    // then the amounts paid in and charged as the engine rounds them to fen.
    QStringList columns;
    for (const JournalColumn &column : JournalColumns())
        columns.append(QuoteIdentifier(column.name));
    // The rowid, the number and the kind come before the columns. With nine columns the amount
    // paid in is at 12 and the rent at 13.
    constexpr int First = 3;
    const int paidInColumn = First + int(columns.size());
    RowReader rows(db, QStringLiteral("select rowid, 交易编号, 备注, ") + columns.join(QStringLiteral(", "))
                           + QStringLiteral(", cast(round(交纳会费 * 100) as integer), "
                                            "cast(round(交纳租金 * 100) as integer) from 交易 order by rowid"));
    // The end mark is at least 1, so an empty journal is not announced with the pair 0, 0 that
    // CheckIntegrity uses.
    if (progress && !progress(0, std::max<qint64>(last, 1))) {
        read.cancelled = true;
        return read;
    }
    // Repeats the order of JournalColumns() and indexes values, whose nine places are that list's
    // length. Inside this function the names Member and Disc mean these positions and hide the
    // structs.
    enum Column { Member, Disc, Rented, Rate, Returned, Charged, Fee, Paid, Day };
    QVariant values[9];
    QString previous;
    bool numbered = false;
    while (rows.next()) {
        const qint64 rowid = rows.value(0).toLongLong();
        for (int i = 0; i < 9; ++i)
            values[i] = rows.value(First + i);
        // The first stored row dates the journal. Its rental day comes first, because a returned
        // row also carries its later return day; registrations and recharges have only 日期.
        if (read.rows == 0) {
            const QString rented = values[Rented].toString();
            read.begins = rented.isEmpty() ? values[Day].toString() : rented;
        }
        ++read.rows;
        // Asked every 4096 rows to keep the callback cheap. Progress is measured by rowid, which
        // matches the end mark even where deleted rows left gaps.
        if (progress && read.rows % 4096 == 0 && !progress(rowid, last)) {
            read.cancelled = true;
            return read;
        }
        const QVariant numberValue = rows.value(1);
        const QString number = numberValue.toString();
        // A row without a number is named by its place, such as "第 7 行", so that the finding can
        // still be traced.
        const QString key = number.isEmpty() ? QStringLiteral("第 %1 行").arg(rowid) : number;
        if (!numberValue.isNull()) {
            // Compared as texts: if each is greater than the one before, no two can be equal and
            // the grouping query is spared. A false alarm, such as "JY10" after "JY9", costs only
            // that query and reports nothing by itself.
            if (numbered && number <= previous)
                read.numbersRise = false;
            previous = number;
            numbered = true;
        }
        if (!IsJournalNumber(numberValue))
            read.numbers.add(Kind::Imbalance, journal, key,
                             QStringLiteral("交易记录第 %1 行：交易编号").arg(rowid) + Quoted(number)
                                 + QStringLiteral("不是“JY”加数字"));
        const QVariant kindValue = rows.value(2);
        const QString kindText = kindValue.toString();
        // A kind that is not stored as text is treated as unknown, without a lookup.
        const std::optional<JournalKind> kind =
            kindValue.typeId() == QMetaType::QString ? JournalKindOf(kindText) : std::nullopt;
        if (!kind) {
            read.kinds.add(Kind::Imbalance, journal, key,
                           QStringLiteral("交易 ") + key
                               + (kindText.isEmpty() ? QStringLiteral("：没有备注，不知是哪种交易")
                                                     : QStringLiteral("：备注") + Quoted(kindText)
                                                           + QStringLiteral("不是“注册”、“租出”、“归还”、“冲值”之一")));
            // Nobody can say what such a row should hold or which total it belongs to, so it takes
            // no part in either.
            continue;
        }
        // A row with wrong columns is reported but still enters the totals below with what it has.
        const QString problems = ColumnProblems(*kind, values);
        if (!problems.isEmpty())
            read.columns.add(Kind::Imbalance, journal, key,
                             QStringLiteral("交易 ") + key + QStringLiteral("（") + kindText + QStringLiteral("）：")
                                 + problems);
        // Amounts or dates that fail these conditions have already been reported by
        // ColumnProblems, so the rent is simply not judged.
        if (*kind == JournalKind::Return && IsNumber(values[Rate]) && IsNumber(values[Charged])) {
            // The rent of a return is the rate recorded at the rental times the days
            // out, at least one.
            const std::optional<qint64> from = DayNumber(values[Rented]);
            const std::optional<qint64> to = DayNumber(values[Returned]);
            if (from && to) {
                const Money rate = Money::fromStored(values[Rate]);
                const Money charged = Money::fromStored(values[Charged]);
                // At 2 yuan a day, a disc lent on March 1st and returned on the 4th costs 3 days,
                // 6 yuan; returned on the same day it still costs one day, 2 yuan.
                const qint64 days = std::max<qint64>(1, *to - *from);
                if (charged != rate * days)
                    read.rents.add(Kind::Imbalance, journal, key,
                                   QStringLiteral("交易 ") + key + QStringLiteral("（归还）：交纳租金 ") + Yuan(charged)
                                       + QStringLiteral("，按每日租金 ") + Yuan(rate)
                                       + QStringLiteral(" × %1 天应为 ").arg(days) + Yuan(rate * days));
            }
        }

        const QVariant &memberValue = values[Member];
        // A null number must not be looked up: as a text it is empty and could meet a member whose
        // number is an empty text.
        const auto member = memberValue.isNull() ? members.end() : members.find(memberValue.toString());
        // Only an open rental needs its member. Finished rows of a deleted member are ordinary
        // history and give no finding.
        if (*kind == JournalKind::Rental && member == members.end())
            // The return window takes the rent from the member's account: without the
            // member the disc cannot come back.
            read.orphans.add(Kind::Imbalance, journal, key,
                             QStringLiteral("交易 ") + key + QStringLiteral("：会员 ") + memberValue.toString()
                                 + QStringLiteral(" 已不存在，这次出租（碟片 ") + values[Disc].toString()
                                 + QStringLiteral("）无法归还"));
        if (member != members.end()) {
            // A registration replaces all totals except out: open rentals are counted over the
            // whole history of the number, just as OpenRentals lists them.
            switch (*kind) {
            case JournalKind::Registration:
                *member = MemberRows{member->out, true, number, values[Fee], IsNumber(values[Fee]), {}, {}};
                break;
            case JournalKind::Rental:
                // Nothing is taken off at a return: a return row carries the rental's dates and
                // rate itself, so it stands in place of the rental row and not beside it.
                ++member->out;
                break;
            case JournalKind::Return:
                // A return touches the account twice: the rent is charged and any cash handed over
                // is paid in. Whole fen keep the long sums free of rounding drift.
                member->rent += Money::fromFen(rows.value(paidInColumn + 1).toLongLong());
                member->paidIn += Money::fromFen(rows.value(paidInColumn).toLongLong());
                break;
            case JournalKind::Recharge:
                member->paidIn += Money::fromFen(rows.value(paidInColumn).toLongLong());
                break;
            }
        }

        // Each row of either kind is one lending, open or finished, so both count towards 借出次数.
        if ((*kind == JournalKind::Rental || *kind == JournalKind::Return) && !values[Disc].isNull()) {
            const auto found = discs.constFind(values[Disc].toString());
            if (found == discs.constEnd())
                continue;
            const QString rented = values[Rented].toString();
            for (auto *disc : *found) {
                ++disc->all;
                // Without two days to compare, the rental counts only in all.
                if (!disc->dated || values[Rented].isNull())
                    continue;
                // With the year first and fixed widths, text order is date order. A rental before
                // the stocking day raises only all, as it belongs to an earlier title under the
                // number.
                if (rented > disc->stocked)
                    ++disc->after;
                else if (rented == disc->stocked)
                    ++disc->sameDay;
            }
        }
    }
    return read;
}

QString MemberName(const QString &number, const QString &name)
{
    return QStringLiteral("会员 ") + number + (name.isEmpty() ? QString() : QStringLiteral("（") + name + QStringLiteral("）"));
}

// Run only for a member whose count is wrong. The limit of 10 keeps the message short; the caller
// adds "……" when more are open.
QStringList OpenRentals(const QSqlDatabase &db, const QString &member)
{
    QStringList numbers;
    QSqlQuery open = RunPrepared(db,
                                 QStringLiteral("select 交易编号 from 交易 where 会员编号 = ? and 备注 = ? "
                                                "order by rowid limit 10"),
                                 {member, StoredText(JournalKind::Rental)});
    while (open.next())
        numbers.append(open.value(0).toString());
    return numbers;
}

// Two independent tests. The borrowed count must equal the open rentals; the balance must equal
// what was paid at registration, less the fee, plus later payments, less rents. The second needs a
// registration row and its amount, and ends early as unprovable without them.
void CheckMember(const QSqlDatabase &db, Findings &findings, const Member &member, const MemberRows &journal)
{
    const QString members = QStringLiteral("会员");
    const QString &number = member.number;
    const QString who = MemberName(number, member.name);
    const Money balance = member.balance;
    const int borrowed = member.borrowed;
    const int out = journal.out;
    const bool registered = journal.registered;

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

    // Without a registration row there is no starting amount. Members without a number also end
    // here, as CheckBooks gives them empty totals.
    if (!registered) {
        findings.add(QStringLiteral("no registration"), Kind::Unprovable, members, number,
                     who + QStringLiteral("：交易记录中没有此会员的注册记录（交易记录清空过，或会员不是用本程序登记的），"
                                          "帐户余额 ")
                         + Yuan(balance) + QStringLiteral("无法核对"));
        return;
    }
    const QString &registration = journal.registration;
    if (!journal.paidIsNumber) {
        findings.add(QStringLiteral("no fee"), Kind::Unprovable, members, number,
                     who + QStringLiteral("：注册记录 ") + registration + QStringLiteral(" 没有注册会费，帐户余额无法核对"));
        return;
    }
    const Money paid = Money::fromStored(journal.paid);
    const Money paidIn = journal.paidIn;
    const Money rent = journal.rent;
    // Guards each use of fee below, which has no meaning when the type is gone.
    const bool typeKnown = !member.typeFee.isNull();
    const Money fee = Money::fromStored(member.typeFee);
    const QString &type = member.type;
    // What the registration must have left: the rest follows from the journal.
    const Money opening = balance - paidIn + rent;
    // Paid 100 at registration, later 50 paid in and 30 rent, balance 100: the opening amount is
    // 100 - 50 + 30 = 80, so the fee was 20. If the type still costs 20, the account agrees.
    if (typeKnown && paid - opening == fee)
        return;
    const QString history = QStringLiteral("注册时交纳 ") + Yuan(paid) + QStringLiteral("（") + registration
        + QStringLiteral("），此后冲值和现金共 ") + Yuan(paidIn) + QStringLiteral("，租金共 ") + Yuan(rent);
    const QString today = typeKnown ? QString(QStringLiteral("按会员类型") + Quoted(type) + QStringLiteral("现在的注册费用 ")
                                              + Yuan(fee) + QStringLiteral("应为 ") + Yuan(paid - fee + paidIn - rent))
                                    : QString(QStringLiteral("会员类型") + Quoted(type) + QStringLiteral("已不存在"));
    // The journal does not record the fee taken. If the type now costs 25, a former fee of 20
    // explains the same balance, and any opening from 0 to the 100 paid is possible, hence
    // unprovable. A balance of 200 means an opening of 180, which no fee explains; it had to lie
    // between 20 and 120.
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

void CheckDisc(Findings &findings, const Disc &disc, const QString &begins)
{
    const QString discs = QStringLiteral("碟片");
    const QString &number = disc.number;
    const QString what = QStringLiteral("碟片 ") + number
        + (disc.name.isEmpty() ? QString() : QStringLiteral("（") + disc.name + QStringLiteral("）"));
    // An empty stock is not reported; only a stored number below 0 is.
    if (!disc.stock.isNull() && disc.stock.toLongLong() < 0)
        findings.add(QStringLiteral("stock"), Kind::Imbalance, discs, number,
                     what + QStringLiteral("：库存数量为 %1，不能小于 0").arg(disc.stock.toLongLong()));

    const qint64 count = disc.count;
    const QString &stocked = disc.stocked;
    const bool dated = disc.dated;
    // Rentals that are surely this title's, and those on its stocking day that may
    // be an earlier title's under the same number.
    const qint64 after = dated ? disc.after : 0;
    // Without a valid stocking day no rental can be assigned for certain, so all of them count as
    // doubtful.
    const qint64 sameDay = dated ? disc.sameDay : disc.all;
    const qint64 journal = after + sameDay;
    // With 5 later rentals and 2 on the stocking day, a count of 7 agrees, 5 or 6 cannot be
    // proved, 4 is too low, and for 8 it matters how far back the journal goes.
    if (count == journal)
        return;
    const QString rented = what + QStringLiteral("：借出次数为 %1，交易记录中").arg(count);
    if (count > journal) {
        // A journal that began before the stocking day should hold every rental of this title, so
        // a higher count is wrong. One that began on that day or later may have been emptied in
        // between and proves nothing.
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
        // The count covers all certain rentals; only those that may be an earlier title's are in
        // question.
        findings.add(QStringLiteral("count unproved"), Kind::Unprovable, discs, number,
                     rented + QStringLiteral("此编号的出租有 %1 次，其中 %2 次").arg(journal).arg(sameDay)
                         + (dated ? QStringLiteral("在入库当天（") + stocked + QStringLiteral("）")
                                  : QStringLiteral("无法与入库日期“") + stocked + QStringLiteral("”比较"))
                         + QStringLiteral("，可能属于同一编号以前的碟片，交易记录无法证明"));
    } else {
        // Reached only when the count is below the rentals that are certainly this title's.
        findings.add(QStringLiteral("count"), Kind::Imbalance, discs, number,
                     rented + QStringLiteral("入库日期 ") + stocked + QStringLiteral(" 之后的出租有 %1 次").arg(after));
    }
}

}

// The order of the steps matters: integrity decides whether the rest runs, the lookup tables must
// be filled before the journal is read, and members and discs can be judged only with complete
// totals. The transaction ends on every way out.
BooksReport CheckBooks(const QSqlDatabase &db, FileCheck fileCheck, const BooksProgress &progress)
{
    BooksReport report;
    Findings findings(report);
    ReadTransaction read(db);
    CheckIntegrity(db, fileCheck, report, findings, progress);
    if (report.cancelled)
        return report;
    if (report.intact) {
        // Members and discs are held while the journal is read once, in stored order.
        const QList<Member> members = ReadMembers(db);
        // The lookup below stores pointers into this list, so nothing may be added or removed once
        // they are taken.
        QList<Disc> discs = ReadDiscs(db);
        QHash<QString, MemberRows> memberRows;
        // Only numbers entered here collect totals; ReadJournal takes any other number for a
        // member who is gone. Members who share a number share one entry.
        for (const Member &member : members) {
            if (member.numbered)
                memberRows.insert(member.number, {});
        }
        QHash<QString, QList<Disc *>> discsByNumber;
        for (Disc &disc : discs) {
            if (disc.numbered)
                discsByNumber[disc.number].append(&disc);
        }
        const JournalRead journal = ReadJournal(db, memberRows, discsByNumber, progress);
        if (journal.cancelled) {
            // Totals from half a journal would accuse sound accounts, so a stopped check returns
            // an empty report with only the mark set.
            report = BooksReport();
            report.cancelled = true;
            return report;
        }
        report.members = int(members.size());
        report.discs = int(discs.size());
        report.journalRows = journal.rows;

        const QString table = QStringLiteral("交易");
        // From here on the calls set the order of the report: journal rows first, then members and
        // their lost rentals, then discs.
        journal.kinds.giveTo(findings, QStringLiteral("kind"));
        journal.numbers.giveTo(findings, QStringLiteral("number"));
        if (!journal.numbersRise)
            CheckNumbersOnce(db, findings, table, QStringLiteral("交易编号"), QStringLiteral("条交易记录"));
        journal.columns.giveTo(findings, QStringLiteral("columns"));
        journal.rents.giveTo(findings, QStringLiteral("rent"));

        CheckNumbersOnce(db, findings, QStringLiteral("会员"), QStringLiteral("会员编号"), QStringLiteral("个会员"));
        // Members come in stored order; one without a number is judged against empty totals.
        for (const Member &member : members)
            CheckMember(db, findings, member, member.numbered ? memberRows.value(member.number) : MemberRows());
        journal.orphans.giveTo(findings, QStringLiteral("orphan"));

        CheckNumbersOnce(db, findings, QStringLiteral("碟片"), QStringLiteral("碟片编号"), QStringLiteral("种碟片"));
        for (const Disc &disc : discs)
            CheckDisc(findings, disc, journal.begins);
    }
    // Last, so that the lines about unlisted findings follow the listed ones.
    findings.finish();
    return report;
}

QString BooksReport::text() const
{
    QStringList lines;
    // Damage is named before anything else, because the counts then say nothing about the
    // accounts.
    if (!intact)
        lines.append(QStringLiteral("数据检查：数据库文件已损坏，其余检查没有进行。"));
    else if (!balanced())
        lines.append(QStringLiteral("数据检查：帐目不符，共 %1 处。").arg(imbalances));
    else
        lines.append(QStringLiteral("数据检查：帐目相符。"));
    // Totals are shown only for an intact file; for a damaged one no row was checked.
    if (intact) {
        if (unprovables > 0)
            lines.append(QStringLiteral("另有 %1 处交易记录无法证明对错，不算不符。").arg(unprovables));
        lines.append(QStringLiteral("检查了会员 %1 人、碟片 %2 种、交易记录 %3 条。").arg(members).arg(discs).arg(journalRows));
    }
    // Prints the findings of one kind in their stored order. The blank line and the heading come
    // with the first match, so a kind without findings leaves no empty section.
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
