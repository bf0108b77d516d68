// crashsuite [--rounds N] [--seed S] [--keep FOLDER]
// The counter killed again and again: a child process runs a seeded mix of the
// counter's actions through the functions the windows call, and is killed with
// SIGKILL, either at one of the engine's writes (FaultyDisk counts them) or at a
// random moment. After every restart the child first checks the
// file against its own model of the shop, rebuilt from its log of finished actions:
// the action cut short must be wholly stored or wholly absent, the stock of every
// disc and the balance of every member must equal the model, the books must balance
// and the file must be intact. Exits 0 when every check held.

#include "books.h"
#include "catalogue.h"
#include "datasource.h"
#include "faultydisk.h"
#include "dberror.h"
#include "membership.h"
#include "module1.h"
#include "money.h"
#include "recordnumber.h"
#include "rental.h"
#include "schema.h"
#include "sqlutil.h"
#include "today.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVariant>

#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

// ---- The model of the shop ---------------------------------------------------------

struct MemberType
{
    QString name;
    qint64 feeFen;
    qint64 rentFen;
    int allowance;
};

// The place in this list is the type number used in MemberRow::type and in Action::number. Stock
// writes the same list to the file and Predict computes with it, so the model and the file start
// from equal fees, rents and allowances. Amounts are in fen: 2000 is 20 yuan.
const QList<MemberType> &Types()
{
    static const QList<MemberType> types{
        {QStringLiteral("普通会员"), 2000, 150, 2},
        {QStringLiteral("金卡会员"), 5000, 100, 4},
        {QStringLiteral("学生会员"), 0, 50, 1},
    };
    return types;
}

const QDate FirstDay(2025, 3, 1);
constexpr int InitialDiscs = 5;

struct MemberRow
{
    QString name;
    int type = 0;
    qint64 balance = 0;
    int borrowed = 0;
    bool operator==(const MemberRow &other) const
    {
        return name == other.name && type == other.type && balance == other.balance && borrowed == other.borrowed;
    }
};

// What the model knows of a disc: the copies on the shelf, which rentals, returns and edits
// change, and the number of rentals so far, which only goes up.
struct DiscRow
{
    qint64 stock = 0;
    qint64 count = 0;
    bool operator==(const DiscRow &other) const { return stock == other.stock && count == other.count; }
};

struct OpenRental
{
    QString member;
    QString disc;
    QDate day;
    qint64 rate = 0;
    // Day and rate are left out because Read does not fill them; comparing them would make each
    // open rental differ from the file. The model needs them only to compute the rent at the
    // return.
    bool operator==(const OpenRental &other) const
    {
        return member == other.member && disc == other.disc;
    }
};

// Keys "*" stand for the number a registration or a rental takes when it stores.
const QString Unknown = QStringLiteral("*");

// The whole state that is compared with the file, apart from lastDisc. The maps keep their keys
// sorted, so the same contents always give the same key lists, and Choose depends on that to
// repeat a choice.
struct Shop
{
    QMap<QString, MemberRow> members;
    QMap<QString, DiscRow> discs;
    QMap<QString, OpenRental> open;
    QString lastDisc; // the disc stocked last: its number would be given again if deleted
    // The number of rows in the journal table. Registrations, rentals and recharges add one;
    // returns and deletions leave it as it is.
    qint64 journal = 0;
};

QString InitialDisc(int i)
{
    return QStringLiteral("DP%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Gives 2, 3, 1, 2, 3 copies for discs 1 to 5, so one title runs out after a single rental.
qint64 InitialStock(int i)
{
    return i % 3 + 1;
}

// The shop as the suite stocks it: the member types, and discs without a rental.
Shop InitialShop()
{
    Shop shop;
    for (int i = 1; i <= InitialDiscs; ++i)
        shop.discs.insert(InitialDisc(i), {InitialStock(i), 0});
    shop.lastDisc = InitialDisc(InitialDiscs);
    return shop;
}

enum class Kind { Register, Rent, ReturnAccount, ReturnCash, Recharge, EditMember, EditDisc, AddDisc, DeleteMember, DeleteDisc };

// One step of the seeded mix. Which fields are filled depends on the kind; the disc of an AddDisc
// stays empty until TakeNumbers or the log supplies it.
struct Action
{
    Kind kind = Kind::Register;
    QDate day;
    QString member;
    QString disc;
    QString rental;
    QString text;   // a fee or an amount as typed, or a new name
    qint64 fen = 0; // cash at a return
    int number = 0; // a type, or a stock
};

// The same action for the same shop and step: a child that restarts after a kill
// tries the action cut short again.
Action Choose(const Shop &shop, quint64 seed, int step)
{
    // A fresh generator for each step, so a choice depends on no earlier draws: seed 1 and step 5
    // always start it from 7924. Adding, removing or reordering a draw below changes what each
    // seed does and makes an existing log impossible to replay.
    QRandomGenerator random{quint32(seed * 7919 + quint64(step))};
    Action action;
    // Six steps make a day: step 13 falls on 3 March 2025. Rentals thus stay open over several
    // days and cost more than the minimum.
    action.day = FirstDay.addDays(step / 6);
    // Needs a list that is not empty; the replacements made below before the switch see to that.
    const auto pick = [&](const QStringList &keys) { return keys.at(random.bounded(int(keys.size()))); };
    // The thresholds are cumulative percentages: 12 registrations, 33 rentals, 15 and 12 returns,
    // 12 recharges, and so on down to a single disc deletion. A roll of 50 is a return paid from
    // the account. Without members only a registration is possible, whatever the roll.
    const int roll = random.bounded(100);
    if (shop.members.isEmpty() || roll < 12)
        action.kind = Kind::Register;
    else if (roll < 45)
        action.kind = Kind::Rent;
    else if (roll < 60)
        action.kind = Kind::ReturnAccount;
    else if (roll < 72)
        action.kind = Kind::ReturnCash;
    else if (roll < 84)
        action.kind = Kind::Recharge;
    else if (roll < 89)
        action.kind = Kind::EditMember;
    else if (roll < 93)
        action.kind = Kind::EditDisc;
    else if (roll < 96)
        action.kind = Kind::AddDisc;
    else if (roll < 99)
        action.kind = Kind::DeleteMember;
    else
        action.kind = Kind::DeleteDisc;
    // Replaces actions that have nothing to work on. This comes before the disc check because a
    // return turned into a rental needs a disc as well.
    if ((action.kind == Kind::ReturnAccount || action.kind == Kind::ReturnCash) && shop.open.isEmpty())
        action.kind = Kind::Rent;
    if ((action.kind == Kind::Rent || action.kind == Kind::EditDisc || action.kind == Kind::DeleteDisc)
        && shop.discs.isEmpty())
        action.kind = Kind::AddDisc;
    // The disc stocked last may not be deleted, so two discs are needed for one to be left to pick
    // from.
    if (action.kind == Kind::DeleteDisc && shop.discs.size() < 2)
        action.kind = Kind::AddDisc;

    const QStringList members = shop.members.keys();
    const QStringList discs = shop.discs.keys();
    switch (action.kind) {
    case Kind::Register:
        action.number = random.bounded(int(Types().size()));
        // Pays the type's fee plus 0 to 59.99 yuan, so a new member never starts below zero.
        action.text = Money::fromFen(Types().at(action.number).feeFen + random.bounded(6000)).text();
        action.member = QStringLiteral("会员%1").arg(step);
        break;
    case Kind::Rent:
        action.member = pick(members);
        action.disc = pick(discs);
        break;
    case Kind::ReturnAccount:
    case Kind::ReturnCash:
        action.rental = pick(shop.open.keys());
        action.fen = action.kind == Kind::ReturnCash ? random.bounded(3000) : 0;
        break;
    case Kind::Recharge:
        action.member = pick(members);
        action.text = Money::fromFen(1 + random.bounded(5000)).text();
        break;
    case Kind::EditMember:
        action.member = pick(members);
        action.text = QStringLiteral("改名%1").arg(step);
        break;
    case Kind::EditDisc:
        action.disc = pick(discs);
        // From 0 to 5: a stock of zero makes later rentals of the disc run into the out-of-stock
        // refusal.
        action.number = random.bounded(6);
        break;
    case Kind::AddDisc: action.number = 1 + random.bounded(4); break;
    case Kind::DeleteMember: action.member = pick(members); break;
    case Kind::DeleteDisc: {
        QStringList older = discs;
        older.removeAll(shop.lastDisc);
        action.disc = pick(older);
        break;
    }
    }
    return action;
}

// What the action must do to the shop: the outcome the counter's function reports
// (0 for stored) and the shop after it. A number taken when storing is Unknown.
int Predict(const Shop &before, const Action &action, Shop &after)
{
    // Work starts from a copy, and each refusal returns before the first change, so a refused
    // action leaves the shop as it was.
    after = before;
    switch (action.kind) {
    case Kind::Register: {
        const MemberType &type = Types().at(action.number);
        // The fee is taken from what was paid: 35.50 yuan on the type with a fee of 20 leaves 3550
        // - 2000 = 1550 fen.
        after.members[Unknown] = {action.member, action.number, Money::fromYuan(action.text.toDouble()).fen() - type.feeFen, 0};
        ++after.journal;
        return int(Registration::Outcome::Stored);
    }
    case Kind::Rent: {
        MemberRow &member = after.members[action.member];
        DiscRow &disc = after.discs[action.disc];
        // The allowance is tested before the stock. When both would refuse, this order decides
        // which outcome is expected, and Apply fails if RentDisc reports the other one.
        if (member.borrowed >= Types().at(member.type).allowance)
            return int(Rental::Outcome::NoAllowance);
        if (disc.stock < 1)
            return int(Rental::Outcome::OutOfStock);
        --disc.stock;
        ++disc.count;
        ++member.borrowed;
        // The rate is fixed when the disc goes out, and the return computes with this stored
        // value.
        after.open[Unknown] = {action.member, action.disc, action.day, Types().at(member.type).rentFen};
        ++after.journal;
        return int(Rental::Outcome::Rented);
    }
    case Kind::ReturnAccount:
    case Kind::ReturnCash: {
        const OpenRental rental = after.open.value(action.rental);
        MemberRow &member = after.members[rental.member];
        // A return on the day of the rental still costs one day. With a balance of 500 fen, 200 in
        // cash and three days at 100, 500 + 200 - 300 leaves 400.
        const qint64 days = std::max<qint64>(1, rental.day.daysTo(action.day));
        const qint64 balance = member.balance + action.fen - rental.rate * days;
        // A balance of exactly zero is refused too; the return needs something left over.
        if (balance <= 0)
            return int(Return::Outcome::BalanceTooLow);
        member.balance = balance;
        --member.borrowed;
        // Indexing a missing key would create a disc with a stock of 1, so the disc is looked up
        // first.
        if (after.discs.contains(rental.disc))
            ++after.discs[rental.disc].stock;
        // The journal count stays the same: the rental's row stops being an open one, and no row
        // is added.
        after.open.remove(action.rental);
        return int(Return::Outcome::Returned);
    }
    case Kind::Recharge:
        after.members[action.member].balance += Money::fromYuan(action.text.toDouble()).fen();
        ++after.journal;
        return int(Recharge::Outcome::Stored);
    case Kind::EditMember: after.members[action.member].name = action.text; return 0;
    case Kind::EditDisc: after.discs[action.disc].stock = action.number; return 0;
    case Kind::AddDisc:
        after.discs[action.disc] = {action.number, 0};
        after.lastDisc = action.disc;
        return 0;
    case Kind::DeleteMember:
        if (after.members.value(action.member).borrowed > 0)
            return int(Deletion::StillOut);
        after.members.remove(action.member);
        return int(Deletion::Deleted);
    case Kind::DeleteDisc:
        // A disc row does not tell who has it, so the open rentals are searched; for a member the
        // borrowed count is enough.
        for (const OpenRental &rental : before.open)
            if (rental.disc == action.disc)
                return int(Deletion::StillOut);
        after.discs.remove(action.disc);
        return int(Deletion::Deleted);
    }
    return 0;
}

// The numbers the action stored under, in place of Unknown.
void Name(Shop &shop, const QString &member, const QString &rental)
{
    // Moves the placeholder entry to its real key. Actions that took no number have no such entry,
    // and then nothing happens.
    if (shop.members.contains(Unknown))
        shop.members.insert(member, shop.members.take(Unknown));
    if (shop.open.contains(Unknown))
        shop.open.insert(rental, shop.open.take(Unknown));
}

// ---- The counter's actions, as the windows call them ------------------------------

struct Done
{
    int outcome = 0;
    // For an AddDisc this carries the disc number instead, because a finished line in the log has
    // no field for a disc. Logged reads it back from here during a replay.
    QString member;
    QString rental;
};

// The number that a window takes before it stores: the disc number of a new title.
void TakeNumbers(const QSqlDatabase &db, Action &action)
{
    // Has to run before the begin line is logged: after a kill that line is the only record of the
    // number the action was using.
    if (action.kind == Kind::AddDisc)
        action.disc = NextRecordNumber(RecordNumberKind::Disc, db);
}

// As the member and disc windows write: a data source of their own on the row.
void WriteRow(const QString &connection, const QString &table, const QString &key, const QString &number,
              const QString &column, const QVariant &value)
{
    DataSource row;
    row.setConnectionString(connection);
    row.open(table, QuoteIdentifier(key) + QStringLiteral(" = ?"), {number});
    row.setValue(column, value);
    row.update();
}

// Carries out one action on the real file and reports the outcome and the numbers it took. Edits
// and AddDisc report no outcome, so they keep the 0 that Predict returns for them; their errors
// come as exceptions.
Done Perform(const QString &connection, const QSqlDatabase &db, const Action &action)
{
    Done done;
    switch (action.kind) {
    case Kind::Register: {
        const Registration r = RegisterMember(
            db, {action.member, QStringLiteral("女"), QStringLiteral("滨江路"), QStringLiteral("1380000"),
                 Types().at(action.number).name, ParseMoney(QStringLiteral("会费"), action.text).value, true, action.day});
        done = {int(r.outcome), r.memberNumber, r.transactionNumber};
        break;
    }
    case Kind::Rent: {
        // Only the transaction number is passed on, as the rental's key in the model; the member
        // is already known from the action.
        const Rental r = RentDisc(db, action.member, action.disc, action.day);
        done = {int(r.outcome), QString(), r.transactionNumber};
        break;
    }
    case Kind::ReturnAccount:
    case Kind::ReturnCash: done.outcome = int(ReturnDisc(db, action.rental, Money::fromFen(action.fen), action.day).outcome); break;
    case Kind::Recharge: {
        const Recharge r = RechargeMember(db, action.member, ParseMoney(QStringLiteral("冲值金额"), action.text).value, action.day);
        done = {int(r.outcome), QString(), r.transactionNumber};
        break;
    }
    case Kind::EditMember:
        WriteRow(connection, QStringLiteral("会员"), QStringLiteral("会员编号"), action.member, QStringLiteral("会员姓名"),
                 action.text);
        break;
    case Kind::EditDisc:
        WriteRow(connection, QStringLiteral("碟片"), QStringLiteral("碟片编号"), action.disc, QStringLiteral("库存数量"),
                 action.number);
        break;
    case Kind::AddDisc: {
        DataSource discs;
        discs.setConnectionString(connection);
        discs.openForAppend(QStringLiteral("碟片"));
        discs.addNew();
        discs.setValue(QStringLiteral("碟片编号"), action.disc);
        discs.setValue(QStringLiteral("片名"), QString(QStringLiteral("新片") + action.disc));
        discs.setValue(QStringLiteral("库存数量"), action.number);
        discs.setValue(QStringLiteral("入库日期"), DateText(action.day));
        discs.update();
        break;
    }
    case Kind::DeleteMember: {
        // As the delete windows do: the row as read, then the delete of what was read.
        DataSource row;
        row.setConnectionString(connection);
        row.open(QStringLiteral("会员"), QStringLiteral("会员编号 = ?"), {action.member});
        done.outcome = int(DeleteMember(db, row.currentValues()));
        break;
    }
    case Kind::DeleteDisc: {
        DataSource row;
        row.setConnectionString(connection);
        row.open(QStringLiteral("碟片"), QStringLiteral("碟片编号 = ?"), {action.disc});
        done.outcome = int(DeleteDisc(db, row.currentValues()));
        break;
    }
    }
    return done;
}

// ---- The file as it is -------------------------------------------------------------

Shop Read(const QSqlDatabase &db)
{
    Shop shop;
    QSqlQuery members = RunPrepared(db, QStringLiteral("select 会员编号, 会员姓名, 会员类型, 帐户余额, 借阅数量 from 会员"));
    while (members.next()) {
        // A type name that is not in the list stays -1, which no member of the model has, so the
        // comparison fails instead of passing it over.
        int type = -1;
        for (int i = 0; i < Types().size(); ++i)
            if (Types().at(i).name == members.value(2).toString())
                type = i;
        shop.members.insert(members.value(0).toString(), {members.value(1).toString(), type,
                                                          Money::fromStored(members.value(3)).fen(), members.value(4).toInt()});
    }
    QSqlQuery discs = RunPrepared(db, QStringLiteral("select 碟片编号, 库存数量, 借出次数 from 碟片"));
    while (discs.next())
        shop.discs.insert(discs.value(0).toString(), {discs.value(1).toLongLong(), discs.value(2).toLongLong()});
    QSqlQuery open = RunPrepared(db, QStringLiteral("select 交易编号, 会员编号, 碟片编号 from 交易 where 备注 = '租出'"));
    // Day and rate are left empty here, which OpenRental's comparison allows for.
    while (open.next())
        shop.open.insert(open.value(0).toString(), {open.value(1).toString(), open.value(2).toString(), {}, 0});
    QSqlQuery count = RunPrepared(db, QStringLiteral("select count(*) from 交易"));
    count.next();
    shop.journal = count.value(0).toLongLong();
    return shop;
}

// lastDisc is not compared because Read cannot tell it from the rows. Balances are whole fen, so
// equality is exact.
bool Same(const Shop &model, const Shop &file)
{
    return model.members == file.members && model.discs == file.discs && model.open == file.open
        && model.journal == file.journal;
}

// Lists the rows in key order, so the descriptions of model and file in a failure message line up
// and can be compared by eye.
QString Describe(const Shop &shop)
{
    QStringList lines;
    for (auto m = shop.members.cbegin(); m != shop.members.cend(); ++m)
        lines << QStringLiteral("  %1 %2 balance %3 out %4").arg(m.key(), m->name).arg(m->balance).arg(m->borrowed);
    for (auto d = shop.discs.cbegin(); d != shop.discs.cend(); ++d)
        lines << QStringLiteral("  %1 stock %2 count %3").arg(d.key()).arg(d->stock).arg(d->count);
    for (auto o = shop.open.cbegin(); o != shop.open.cend(); ++o)
        lines << QStringLiteral("  %1 %2 -> %3").arg(o.key(), o->disc, o->member);
    lines << QStringLiteral("  journal rows %1").arg(shop.journal);
    return lines.join(QLatin1Char('\n'));
}

// ---- The child --------------------------------------------------------------------

// The log: "B step disc" before an action, with the disc number taken before it
// stores ("-" for none), and "D step outcome member rental" once it is stored or
// refused. Lines are written whole with one call; a kill cannot cut one.
class Log
{
public:
    explicit Log(const QString &path) : m_path(path) {}

    struct Entry
    {
        int step = -1;
        Done done;
    };
    struct Begun
    {
        // Stays -1 when no action was ever begun; steps count from 0, so Restart never takes that
        // for an action cut short.
        int step = -1;
        QString disc;
    };

    QList<Entry> finished() const { return read().finished; }
    Begun lastBegun() const { return read().begun; }

    void begin(int step, const Action &action) const
    {
        write("B " + QByteArray::number(step) + ' ' + field(action.kind == Kind::AddDisc ? action.disc : QString()));
    }
    void done(int step, const Done &d) const
    {
        write("D " + QByteArray::number(step) + ' ' + QByteArray::number(d.outcome) + ' ' + field(d.member) + ' '
              + field(d.rental));
    }

private:
    struct Contents
    {
        QList<Entry> finished;
        Begun begun;
    };

    // An empty text is written as a dash so that the line keeps its number of fields, which is how
    // read tells whole lines apart.
    static QByteArray field(const QString &text) { return text.isEmpty() ? QByteArray("-") : text.toUtf8(); }
    static QString text(const QByteArray &field) { return field == "-" ? QString() : QString::fromUtf8(field); }

    Contents read() const
    {
        Contents contents;
        QFile file(m_path);
        // No log yet means a new shop: nothing is replayed and the file must equal InitialShop.
        if (!file.open(QIODevice::ReadOnly))
            return contents;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            // "D 12 0 HY000003 JY00000009" has five parts and is kept in order; of the begin
            // lines, with three parts, only the last one survives. The empty piece after the final
            // line break has one part and is skipped.
            if (parts.size() == 5 && parts.at(0) == "D")
                contents.finished.append({parts.at(1).toInt(), {parts.at(2).toInt(), text(parts.at(3)), text(parts.at(4))}});
            else if (parts.size() == 3 && parts.at(0) == "B")
                contents.begun = {parts.at(1).toInt(), text(parts.at(2))};
        }
        return contents;
    }

    void write(const QByteArray &line) const
    {
        // The line goes straight to the kernel and stays in no buffer of the process, so once
        // write has returned, SIGKILL cannot take it back.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        const QByteArray whole = line + '\n';
        const bool written = fd >= 0 && ::write(fd, whole.constData(), size_t(whole.size())) == whole.size();
        if (fd >= 0)
            ::close(fd);
        if (!written)
            throw DbError(QStringLiteral("cannot write the log ") + m_path, DbCode::Error);
    }

    QString m_path;
};

// Thrown when a check does not hold, as opposed to a DbError from the database; Child turns the
// two into different exit codes.
struct Failure
{
    QString what;
};

// The action of a step with the disc number it took before storing, as logged.
Action Logged(const Shop &shop, quint64 seed, int step, const QString &disc)
{
    Action action = Choose(shop, seed, step);
    if (action.kind == Kind::AddDisc)
        action.disc = disc;
    return action;
}

// The shop after the action, which reported `done`; fails when the model expected
// another outcome.
Shop Apply(const Shop &shop, int step, const Action &action, const Done &done)
{
    Shop after;
    const int outcome = Predict(shop, action, after);
    if (outcome != done.outcome)
        throw Failure{QStringLiteral("step %1: outcome %2, the model expected %3").arg(step).arg(done.outcome).arg(outcome)};
    Name(after, done.member, done.rental);
    return after;
}

// Rebuilds the model from the log, then requires the file to hold it, with the
// action cut short wholly stored (logged now) or wholly absent, and the books to
// balance. Returns the next step.
int Restart(const QSqlDatabase &db, const Log &log, quint64 seed, Shop &shop, int &resolved)
{
    // Ends up one past the last finished action, which is the step to do or to try again next.
    int step = 0;
    for (const Log::Entry &entry : log.finished()) {
        const Action action = Logged(shop, seed, entry.step, entry.done.member);
        shop = Apply(shop, entry.step, action, entry.done);
        step = entry.step + 1;
    }

    const Shop file = Read(db);
    const Log::Begun begun = log.lastBegun();
    // When the model already equals the file, the action cut short stored nothing, or changed
    // nothing, and its step is simply repeated. A difference is accepted only if that very step
    // was begun and not finished: the log ends with "B 42" and the last finished step is 41. If
    // step 42 was logged as finished, the file has to match exactly.
    if (!Same(shop, file) && begun.step == step) {
        const Action action = Logged(shop, seed, step, begun.disc);
        Shop after;
        Done done;
        // The child died before it could log an outcome, so the model's own prediction stands in
        // for it.
        done.outcome = Predict(shop, action, after);
        // The numbers it stored under are those the model does not know.
        for (const QString &key : file.members.keys())
            if (!shop.members.contains(key))
                done.member = key;
        for (const QString &key : file.open.keys())
            if (!shop.open.contains(key))
                done.rental = key;
        // If the file has no new number, the placeholder lands under an empty key, and the
        // comparison below fails as it should.
        Name(after, done.member, done.rental);
        if (!Same(after, file))
            throw Failure{QStringLiteral("after step %1 the file is neither the model nor the model with step %1 stored.\n"
                                         "model:\n%2\nwith step %1:\n%3\nfile:\n%4")
                              .arg(step).arg(Describe(shop), Describe(after), Describe(file))};
        if (action.kind == Kind::AddDisc)
            done.member = action.disc;
        // Adds the finished line the kill prevented. Without it the next restart would replay a
        // model that lacks this action and fail on a file that holds it.
        log.done(step, done);
        shop = after;
        ++step;
        ++resolved;
    } else if (!Same(shop, file)) {
        throw Failure{QStringLiteral("before step %1 the file is not the model.\nmodel:\n%2\nfile:\n%3")
                          .arg(step).arg(Describe(shop), Describe(file))};
    }

    // Comes after the comparison with the model and checks the file on its own terms: it must be
    // intact, balance, and contain nothing the check could not prove.
    const BooksReport books = CheckBooks(db, FileCheck::Full);
    if (!books.intact || !books.balanced() || books.unprovables > 0)
        throw Failure{QStringLiteral("the books after step %1:\n%2").arg(step).arg(books.text())};
    return step;
}

int Child(const QStringList &args)
{
    // DB LOG SEED STEPS KILLAT before|after
    const QString path = args.at(0);
    const Log log(args.at(1));
    const quint64 seed = args.at(2).toULongLong();
    const int steps = args.at(3).toInt();
    FaultyDisk::Install();
    // Set before the database is opened, so the limit is already in place while Restart reads and
    // checks the file.
    FaultyDisk::KillAtWrite(args.at(4).toLong(), args.at(5) == QLatin1String("after"));
    QTextStream out(stdout);
    try {
        const QString connection = ConnectionStringFor(path);
        Connection db(connection);
        Shop shop = InitialShop();
        int resolved = 0;
        int step = Restart(db.database(), log, seed, shop, resolved);
        // Tells the parent that the restart's checks held. Qt::endl flushes, so the line reaches
        // the pipe at once and does not wait in a buffer that a kill would discard.
        out << "R " << step << ' ' << resolved << Qt::endl;
        // The last round passes zero steps, so that child only checks the file and ends.
        for (int i = 0; i < steps; ++i, ++step) {
            Action action = Choose(shop, seed, step);
            TakeNumbers(db.database(), action);
            // The begin line must be in the log before anything is stored; otherwise Restart could
            // not tell an action cut short from a damaged file.
            log.begin(step, action);
            out << "B " << step << Qt::endl;
            Done done = Perform(connection, db.database(), action);
            if (action.kind == Kind::AddDisc)
                done.member = action.disc;
            // The outcome is compared before the step is logged as finished, so an action the
            // model disagrees with never enters the log as done.
            shop = Apply(shop, step, action, done);
            log.done(step, done);
        }
        return 0;
    } catch (const Failure &failure) {
        std::cerr << failure.what.toStdString() << std::endl;
        return 3;
    } catch (const DbError &error) {
        std::cerr << "database: " << error.description().toStdString() << std::endl;
        return 2;
    }
}

// ---- The parent --------------------------------------------------------------------

void Stock(const QString &path)
{
    // Writes to the file what InitialShop puts into the model, from the same types, disc numbers
    // and stocks. A change to one without the other makes the first restart fail.
    CreateDatabaseFile(path, QStringLiteral("admin"), QStringLiteral("secret"), [](DataSource &db) {
        db.openTable(QStringLiteral("会员类型"));
        int number = 1;
        for (const MemberType &type : Types()) {
            db.addNew();
            db.setValue(QStringLiteral("编号"), number++);
            db.setValue(QStringLiteral("会员类型"), type.name);
            db.setValue(QStringLiteral("注册费用"), Money::fromFen(type.feeFen).stored());
            db.setValue(QStringLiteral("每日租金"), Money::fromFen(type.rentFen).stored());
            db.setValue(QStringLiteral("可借数量"), type.allowance);
            db.update();
        }
        db.openTable(QStringLiteral("碟片"));
        for (int i = 1; i <= InitialDiscs; ++i) {
            db.addNew();
            db.setValue(QStringLiteral("碟片编号"), InitialDisc(i));
            db.setValue(QStringLiteral("片名"), QStringLiteral("片%1").arg(i));
            db.setValue(QStringLiteral("库存数量"), InitialStock(i));
            db.setValue(QStringLiteral("入库日期"), DateText(FirstDay));
            db.update();
        }
    });
}

struct Totals
{
    int writeKills = 0;
    int momentKills = 0;
    int restarts = 0;
    int resolved = 0;
    // The finished lines in the logs of the shops, including those that Restart added for actions
    // cut short.
    int checked = 0;
};

// One shop from its stocking on, killed in `rounds` rounds and checked once more at
// the end. Returns 0 when every check held.
int RunShop(const QString &folder, quint64 seed, int rounds, Totals &totals)
{
    const QString path = folder + QStringLiteral("/Data.mdb");
    const QString logPath = folder + QStringLiteral("/actions.log");
    // The shops of a run share one folder. An old log would be replayed against the newly stocked
    // file and fail the first check.
    QFile::remove(path);
    QFile::remove(logPath);
    try {
        Stock(path);
    } catch (const DbError &error) {
        std::cerr << "cannot make the shop: " << error.description().toStdString() << std::endl;
        return 2;
    }

    QRandomGenerator random{quint32(seed)};
    constexpr int StepsPerRound = 30;
    // Runs once more than asked: the extra round is never killed, so the file left by the last
    // kill is checked too.
    for (int round = 0; round <= rounds; ++round) {
        const bool last = round == rounds;
        // About 70 of 100 rounds are killed at a write, the others at a moment the parent picks. A
        // child that ends before its chosen write is reached counts as no kill, and the next round
        // goes on from there.
        const bool atWrite = !last && random.bounded(100) < 70;
        const long killAt = atWrite ? 1 + random.bounded(400) : 0;
        const bool after = random.bounded(2) == 1;
        // Counts begin lines from 1, so -1 matches none and the parent leaves the child alone.
        const int killAtBegin = last || atWrite ? -1 : 1 + random.bounded(StepsPerRound);
        const int delayUs = random.bounded(3000);

        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("act"), path, logPath, QString::number(seed), QString::number(last ? 0 : StepsPerRound),
                     QString::number(killAt), after ? QStringLiteral("after") : QStringLiteral("before")});
        if (!child.waitForStarted()) {
            std::cerr << "cannot start the child" << std::endl;
            return 2;
        }
        int begins = 0;
        bool killed = false;
        while (child.state() != QProcess::NotRunning) {
            // Blocks until output arrives or the child ends; in the second case the loop condition
            // then stops the loop.
            if (!child.canReadLine() && !child.waitForReadyRead(-1))
                continue;
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith("R ")) {
                    ++totals.restarts;
                    totals.resolved += line.split(' ').at(2).toInt();
                } else if (line.startsWith("B ") && ++begins == killAtBegin && !killed) {
                    // A random moment inside the action that has just begun.
                    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                    child.kill();
                    killed = true;
                }
            }
        }
        child.waitForFinished(-1);
        const QByteArray errors = child.readAllStandardError();
        // A killed child has nothing to report here. Whether its action was stored or lost is
        // settled by the child of the next round, which begins with Restart.
        if (child.exitStatus() == QProcess::CrashExit) {
            (killed ? totals.momentKills : totals.writeKills) += 1;
            continue;
        }
        if (child.exitCode() != 0) {
            std::cerr << "seed " << seed << ", round " << round << ": the child failed (" << child.exitCode() << ")\n"
                      << errors.toStdString() << std::endl;
            return 1;
        }
    }
    totals.checked += int(Log(logPath).finished().size());
    return 0;
}

int Parent(const QStringList &args)
{
    int rounds = 60;
    quint64 seed = 1;
    QString keep;
    // Reads the options in pairs: an unknown name is skipped with its value, and a last word
    // without a value is ignored.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--rounds"))
            rounds = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--seed"))
            seed = args.at(i + 1).toULongLong();
        else if (args.at(i) == QLatin1String("--keep"))
            keep = args.at(i + 1);
    }
    // Deleted with its contents when this function returns, so only a folder given with --keep
    // leaves the files behind. A failed shop ends the run at once, and its file and log are then
    // the ones kept.
    QTemporaryDir dir;
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    QDir().mkpath(folder);

    // A long run is many shops of a few thousand actions each: every restart reads
    // its shop's whole log and checks its whole file.
    constexpr int RoundsPerShop = 150;
    Totals totals;
    int shops = 0;
    // With 400 rounds and seed 1 this makes three shops of 150, 150 and 100 rounds with seeds 1, 2
    // and 3. A failure in a later shop can be run alone from its own seed.
    for (int first = 0; first < rounds; first += RoundsPerShop, ++shops) {
        const int result = RunShop(folder, seed + quint64(shops), std::min(RoundsPerShop, rounds - first), totals);
        if (result != 0)
            return result;
    }
    std::cout << "crash suite: " << totals.writeKills + totals.momentKills << " kills (" << totals.writeKills
              << " at a write, " << totals.momentKills << " at a random moment), " << totals.restarts
              << " restarts checked, " << totals.checked << " actions checked, " << totals.resolved
              << " cut short and found wholly stored, in " << shops << " shop(s) from seed " << seed << std::endl;
    // A run that killed nothing or finished no action has shown nothing, so it counts as failed.
    if (totals.writeKills + totals.momentKills == 0 || totals.checked == 0) {
        std::cerr << "nothing was killed or checked" << std::endl;
        return 1;
    }
    return 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The program is both parent and child: RunShop starts it again with "act" and six values,
    // seven arguments in all. Any other command line runs the parent.
    if (!args.isEmpty() && args.first() == QLatin1String("act") && args.size() == 7)
        return Child(args.mid(1));
    return Parent(args);
}
