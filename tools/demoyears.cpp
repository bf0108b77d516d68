// Years of one busy shop, played day by day in memory as the counter windows would
// have played them, then stored in one transaction: every title and member with the
// stock, counts and balance its journal leaves, and the journal in storing order.

#include "demo.h"

#include "datasource.h"
#include "dberror.h"
#include "module1.h"
#include "pinyin.h"

#include <QDate>
#include <QSqlDriver>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Ten years end where the statistics window's list of years ends.
const QDate LastDay(2015, 12, 31);

// The shop opens with part of its first year's catalogue and members.
constexpr int OpeningTitles = 500;
constexpr int OpeningMembers = 100;
constexpr int RechargesPerYear = 13000;
// A return rewrites its rental's row instead of adding one, so registrations, recharges and
// rentals alone make up the yearly total: 100000 - 1000 - 13000 leaves 86000 rentals.
constexpr int RentalsPerYear = DemoJournalRowsPerYear - DemoMembersPerYear - RechargesPerYear;
// A pick that finds no member with allowance or no title in stock is tried again.
constexpr int PickTries = 16;
// The fees the add-member window offers.
constexpr int FeeChoices[] = {10, 20, 30, 40, 50, 100};
// A value listed twice is drawn twice as often: 20 yuan comes up in two of six picks.
constexpr int RechargeChoices[] = {10, 20, 20, 30, 50, 100};
constexpr int PriceChoices[] = {10, 12, 15, 18, 20, 22, 25, 28, 30, 35, 40};

const char16_t *const TitleWords[] = {
    u"电影", u"英雄", u"大话", u"西游", u"天下", u"无双", u"风云", u"江湖", u"侠客", u"少年", u"故事", u"传奇",
    u"战争", u"和平", u"爱情", u"青春", u"星空", u"海洋", u"城市", u"夜晚", u"梦想", u"秘密", u"黄金", u"时代",
    u"龙门", u"飞虎", u"神探", u"东方", u"红色", u"蓝色", u"月光", u"阳光", u"雪山", u"草原", u"长河", u"古城",
    u"春天", u"秋天", u"王者", u"归来", u"追击", u"危机", u"使命", u"冒险", u"魔法", u"幽灵", u"勇士", u"猎人",
    u"公主", u"王子", u"家园", u"明天", u"永远", u"记忆", u"旅程", u"远方", u"大洋", u"夺宝", u"都市", u"音乐"};
const char16_t *const TitleEndings[] = {u"2", u"3", u"续集", u"前传", u"外传", u"（上）", u"（下）"};
const char16_t *const Surnames[] = {
    u"王", u"李", u"张", u"刘", u"陈", u"杨", u"黄", u"赵", u"吴", u"周", u"徐", u"孙", u"马", u"朱", u"胡", u"郭",
    u"何", u"高", u"林", u"罗", u"郑", u"梁", u"谢", u"宋", u"唐", u"许", u"韩", u"冯", u"邓", u"曹", u"彭", u"曾",
    u"萧", u"田", u"董", u"袁", u"潘", u"于", u"蒋", u"蔡", u"余", u"杜", u"叶", u"程", u"苏", u"魏", u"吕", u"丁"};
const char16_t *const GivenNames[] = {
    u"伟", u"芳", u"娜", u"敏", u"静", u"丽", u"强", u"磊", u"军", u"洋", u"勇", u"艳", u"杰", u"娟", u"涛", u"明",
    u"超", u"秀", u"霞", u"平", u"刚", u"英", u"华", u"玉", u"萍", u"红", u"鹏", u"飞", u"波", u"辉", u"宁", u"亮",
    u"建", u"文", u"斌", u"兰", u"梅", u"琳", u"雪", u"晨"};
const char16_t *const Districts[] = {u"东城区", u"西城区", u"南山区", u"北湖区", u"滨江区", u"新城区"};
const char16_t *const Roads[] = {u"人民路", u"解放路", u"中山路", u"建设路", u"和平路",
                                 u"新华路", u"滨江路", u"朝阳路", u"胜利路", u"光明路"};

// splitmix64: the same sequence on every machine and standard library.
class Random
{
public:
    // Gives 0 to n - 1. `n` must be above zero, as the remainder has no meaning for an empty
    // range; callers check for empty lists first.
    int below(int n) { return int(next() % quint64(n)); }
    bool percent(int p) { return below(100) < p; }
    // The top 53 bits fill a double's mantissa exactly, so the result lies from 0 up to but not
    // including 1.
    double unit() { return double(next() >> 11) / double(quint64(1) << 53); }
    template<typename T, size_t N>
    const T &pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The fixed seed makes each Simulation draw the same sequence. One more or one fewer draw
    // anywhere shifts all the draws after it, and with them the rest of the generated shop.
    quint64 m_state = 20060101;
};

// The rent is per day. `limit` is how many discs a member of this type may have out at once.
struct MemberType
{
    QString name;
    int rentFen;
    int feeFen;
    int limit;
};

// A disc is known by its position in Shop::discs; its stored number is that position plus one.
// Stock and rental count change as the days are played.
struct Disc
{
    QString title;
    QString star;
    // This and the next two are positions in Shop's lists, counted from 0, not the numbers the
    // tables use.
    int language;
    int category;
    int supplier;
    int priceFen;
    int stock;
    int rentals;
    int addedDay;
};

// Known by its position in Shop::members. `out` goes up with each rental and down with each
// return, so after the last day it counts the discs still not brought back.
struct Member
{
    QString name;
    bool male;
    int type;
    QString address;
    QString phone;
    qint64 balanceFen;
    int out;
    int joinDay;
};

// A Rental entry turns into a Return in place when the disc comes back; the other two kinds stay
// as they were stored.
enum class Kind : quint8 { Registration, Rental, Return, Recharge };

// One journal row; days count from the shop's first day, money is in fen.
struct Entry
{
    Kind kind;
    int member;
    // -1 for registrations and recharges, which concern no disc.
    int disc;
    int day; // the day the row was stored: registration, rental or recharge
    // Set by giveBack; the 0 it holds before that is no real date, so read it for returns alone.
    int returnDay;
    // The daily rent, copied from the member's type when the disc goes out and used again to work
    // out the rent at its return.
    int rateFen;
    int rentFen;
    // Cash taken: the whole sum at registration, the amount of a recharge, or the top-up at a
    // return, which may be 0.
    int paidFen;
};

// Entries point at members and discs by index, so the vectors may grow and move, but nothing may
// be removed or reordered before the shop is stored.
struct Shop
{
    QStringList languages;
    QStringList categories;
    QStringList suppliers;
    QVector<MemberType> types;
    std::vector<Disc> discs;
    std::vector<Member> members;
    std::vector<Entry> journal;
};

// Plays the shop forward one day at a time. playDay must be called once for each day from 0
// upwards, because a rental puts its return on the list of a later day and that list is read when
// its day is played.
class Simulation
{
public:
    Simulation(Shop &shop, int days) : m_shop(shop), m_days(days), m_due(size_t(days)) {}

    void addTitle(int day)
    {
        QString title = QString::fromUtf16(m_random.pick(TitleWords)) + QString::fromUtf16(m_random.pick(TitleWords));
        if (m_random.percent(30))
            title += QString::fromUtf16(m_random.pick(TitleWords));
        if (m_random.percent(15))
            title += QString::fromUtf16(m_random.pick(TitleEndings));
        // A braced list is evaluated from left to right, which fixes the order of these draws. The
        // price is in fen, so 12 yuan becomes 1200 or, for one title in five, 1250; the stock
        // starts at 1 to 8 copies.
        m_shop.discs.push_back({title, personName(), m_random.below(int(m_shop.languages.size())),
                                m_random.below(int(m_shop.categories.size())),
                                m_random.below(int(m_shop.suppliers.size())),
                                m_random.pick(PriceChoices) * 100 + (m_random.percent(20) ? 50 : 0),
                                1 + m_random.below(8), 0, day});
    }

    void registerMember(int day)
    {
        // The first type is the commonest, the last the rarest.
        const int typeCount = int(m_shop.types.size());
        int type = 0;
        // Each step up has a 40 percent chance and the last type takes what is left: three types
        // would get 60, 24 and 16 percent of the members.
        while (type + 1 < typeCount && m_random.percent(40))
            ++type;
        const MemberType &memberType = m_shop.types.at(type);
        int paidFen = 0;
        // Draws again until the payment covers the type's fee. No type's fee may be above 100
        // yuan, the largest choice, or the loop would not end.
        do
            paidFen = m_random.pick(FeeChoices) * 100;
        while (paidFen < memberType.feeFen);
        // Nine digits padded with zeros after the 13 make eleven in all, even when a small number
        // is drawn.
        const QString phone = QStringLiteral("13%1").arg(m_random.below(1000000000), 9, 10, QLatin1Char('0'));
        const QString address = QString::fromUtf16(m_random.pick(Districts)) + QString::fromUtf16(m_random.pick(Roads))
            + QString::number(1 + m_random.below(300)) + QStringLiteral("号");
        // What is paid beyond the fee opens the account: 50 yuan with a fee of 20 leaves a balance
        // of 3000 fen.
        m_shop.members.push_back({personName(), m_random.percent(50), type, address, phone,
                                  paidFen - memberType.feeFen, 0, day});
        // The member must already be in the list, since the entry takes the index of the last one.
        // It records the full payment, not the balance.
        m_shop.journal.push_back({Kind::Registration, int(m_shop.members.size()) - 1, -1, day, 0, 0, 0, paidFen});
    }

    // False when no member with allowance or no title in stock was found.
    bool rent(int day)
    {
        const int member = pickMember();
        const int disc = member < 0 ? -1 : pickDisc();
        // Nothing has been changed up to here, so a failed try can simply be repeated the next
        // day.
        if (disc < 0)
            return false;
        Member &who = m_shop.members[size_t(member)];
        Disc &what = m_shop.discs[size_t(disc)];
        --what.stock;
        ++what.rentals;
        ++who.out;
        m_shop.journal.push_back({Kind::Rental, member, disc, day, 0, m_shop.types.at(who.type).rentFen, 0, 0});
        const int out = daysOut();
        // A return that would fall after the last day is not planned: with 365 days, a disc taken
        // on day 363 for 3 days stays a Rental, and its copy stays out of stock. A stay is at
        // least one day, so nothing is added to the list of the day being played.
        if (out != NeverBack && day + out < m_days)
            m_due[size_t(day + out)].push_back(int(m_shop.journal.size()) - 1);
        return true;
    }

    // As the return window does: the days out, at least one; the rent from the
    // account, topped up with cash in tens of yuan where it would not stay above 0.
    void giveBack(int entry, int day)
    {
        Entry &rental = m_shop.journal[size_t(entry)];
        Member &who = m_shop.members[size_t(rental.member)];
        // A disc taken on day 10 at 100 fen and brought back on day 13 costs 300 fen.
        const int rentFen = rental.rateFen * std::max(1, day - rental.day);
        int cashFen = 0;
        // The whole tens above the shortfall, plus one more ten, leave the balance between 1 and
        // 1000 fen. Rent 2300 with balance 300 is short by 2000, so 3000 is paid and 1000 stays;
        // rent equal to the balance still asks for 1000.
        if (who.balanceFen - rentFen <= 0)
            cashFen = int((rentFen - who.balanceFen) / 1000 + 1) * 1000;
        who.balanceFen += cashFen - rentFen;
        --who.out;
        ++m_shop.discs[size_t(rental.disc)].stock;
        // Changing the entry where it stands keeps the journal in the order of the rentals and
        // leaves the indexes held in m_due valid.
        rental.kind = Kind::Return;
        rental.returnDay = day;
        rental.rentFen = rentFen;
        rental.paidFen = cashFen;
    }

    // The member who needs it most of a few who come in.
    void recharge(int day)
    {
        // Draws three members, perhaps the same one twice, and keeps the lowest balance. The
        // caller makes sure there is at least one member.
        int member = m_random.below(int(m_shop.members.size()));
        for (int i = 0; i < 2; ++i) {
            const int other = m_random.below(int(m_shop.members.size()));
            if (m_shop.members[size_t(other)].balanceFen < m_shop.members[size_t(member)].balanceFen)
                member = other;
        }
        const int amountFen = m_random.pick(RechargeChoices) * 100;
        m_shop.members[size_t(member)].balanceFen += amountFen;
        m_shop.journal.push_back({Kind::Recharge, member, -1, day, 0, 0, 0, amountFen});
    }

    void playDay(int day, const QDate &date, bool firstYear)
    {
        const int dayOfYear = date.dayOfYear() - 1;
        const int yearDays = date.daysInYear();
        // Takes the difference of two rounded running totals, so the days of a year add up to
        // exactly `total` with no remainder lost. For 13000 in 365 days the first day gets 35 and
        // the second 71 - 35 = 36.
        const auto share = [&](int total) {
            return int(qint64(total) * (dayOfYear + 1) / yearDays - qint64(total) * dayOfYear / yearDays);
        };
        const bool opening = day == 0;
        // The opening stock is taken off the first year's spread, so that year also gets 2000
        // titles: 500 on day 0 and 1500 over its days.
        const int titles = share(firstYear ? DemoTitlesPerYear - OpeningTitles : DemoTitlesPerYear)
            + (opening ? OpeningTitles : 0);
        const int members = share(firstYear ? DemoMembersPerYear - OpeningMembers : DemoMembersPerYear)
            + (opening ? OpeningMembers : 0);
        // Titles come before the day's events, so they can be rented on the day they arrive.
        for (int i = 0; i < titles; ++i)
            addTitle(day);

        // The counter's day: registrations, rentals, returns and recharges mixed.
        constexpr int Registration = -1;
        // The three markers are negative because a return is held in the same list as its journal
        // index, which is 0 or more.
        constexpr int Rental = -2;
        constexpr int Recharge = -3;
        std::vector<int> events = m_due[size_t(day)];
        events.insert(events.end(), size_t(members), Registration);
        events.insert(events.end(), size_t(share(RentalsPerYear) + m_backlog), Rental);
        events.insert(events.end(), size_t(share(RechargesPerYear) + m_rechargeBacklog), Recharge);
        // Fisher-Yates shuffle: each place from the back is swapped with a random one at or before
        // it. A list of one or none is left alone.
        for (size_t i = events.size(); i > 1; --i)
            std::swap(events[i - 1], events[size_t(m_random.below(int(i)))]);
        // What finds nobody to serve (no member yet, no allowance, nothing in stock)
        // waits for the next day.
        m_backlog = 0;
        // Cleared after both backlogs went into today's events; the loop below counts the new
        // ones.
        m_rechargeBacklog = 0;
        for (const int event : events) {
            if (event == Registration)
                registerMember(day);
            else if (event == Rental)
                m_backlog += rent(day) ? 0 : 1;
            else if (event == Recharge && !m_shop.members.empty())
                recharge(day);
            else if (event == Recharge)
                ++m_rechargeBacklog;
            else
                giveBack(event, day);
        }
    }

private:
    QString personName()
    {
        QString name = QString::fromUtf16(m_random.pick(Surnames)) + QString::fromUtf16(m_random.pick(GivenNames));
        if (m_random.percent(60))
            name += QString::fromUtf16(m_random.pick(GivenNames));
        return name;
    }

    int pickMember()
    {
        // An empty list must be caught here, as below() cannot draw from 0 members.
        if (m_shop.members.empty())
            return -1;
        // The limit on tries keeps the work small when most members are at their allowance. It can
        // also miss a member who still had some, and then the rental waits.
        for (int i = 0; i < PickTries; ++i) {
            const int member = m_random.below(int(m_shop.members.size()));
            const Member &who = m_shop.members[size_t(member)];
            if (who.out < m_shop.types.at(who.type).limit)
                return member;
        }
        return -1;
    }

    // New titles are asked for most.
    int pickDisc()
    {
        const int count = int(m_shop.discs.size());
        for (int i = 0; i < PickTries && count > 0; ++i) {
            const double u = m_random.unit();
            // Squaring the draw pulls it towards 0, the newest end, so half of the picks fall in
            // the newest quarter of the titles. With 1000 titles, u = 0.5 gives 999 - 250 = 749.
            const int disc = std::clamp(count - 1 - int(count * u * u), 0, count - 1);
            if (m_shop.discs[size_t(disc)].stock > 0)
                return disc;
        }
        return -1;
    }

    // Mostly a few days; now and then weeks; a few discs never come back.
    static constexpr int NeverBack = 0;
    // Gives 1 to 20 days or NeverBack, whose 0 cannot be mistaken for a real stay.
    int daysOut()
    {
        const int roll = m_random.below(1000);
        if (roll < 3)
            return NeverBack;
        // 37 rolls in 1000 stay out for 8 to 20 days.
        if (roll < 40)
            return 8 + m_random.below(13);
        // For 1 to 7 days. The weights must add up to 960, the rolls left after the first 40.
        constexpr int Weights[] = {300, 250, 200, 80, 50, 40, 40};
        // A roll of 400 becomes 360; taking off 300 for one day leaves 60, which is below 250, so
        // the disc is out for two days.
        int at = roll - 40;
        for (int days = 1; days <= 7; ++days) {
            if (at < Weights[days - 1])
                return days;
            at -= Weights[days - 1];
        }
        return 7;
    }

    // Held by reference: the Shop must outlive the simulation, which fills it directly.
    Shop &m_shop;
    const int m_days;
    // For each day, the journal indexes of the rentals that come back on it.
    std::vector<std::vector<int>> m_due;
    Random m_random;
    int m_backlog = 0;
    int m_rechargeBacklog = 0;
};

// The engine's own handle of the caller's connection, for the bulk rows: a million
// rows through the windows' data sources would take minutes. Qt's driver and this
// tool share the one SQLite library the build links.
class Engine
{
public:
    explicit Engine(const DataSource &db)
    {
        const QVariant handle = db.database().driver()->handle();
        // The type name is checked before the cast below, because another driver's handle would be
        // read as a wrong pointer.
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(QStringLiteral("演示数据需要 SQLite 数据库连接"), DbCode::Error);
        m_db = *static_cast<sqlite3 *const *>(handle.constData());
        if (m_db == nullptr)
            throw DbError(QStringLiteral("演示数据需要打开的数据库连接"), DbCode::Error);
    }
    // SQLite does not fully close a connection that still has statements, so they are finalized
    // here; the connection itself belongs to the caller and stays open.
    ~Engine()
    {
        for (sqlite3_stmt *statement : m_statements)
            sqlite3_finalize(statement);
    }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Reads the connection's latest error, so it must be called before anything else runs on that
    // connection.
    [[noreturn]] void fail() const
    {
        throw DbError(QStringLiteral("数据库操作失败（") + QString::fromUtf8(sqlite3_errmsg(m_db))
                          + QStringLiteral("）"),
                      sqlite3_extended_errcode(m_db));
    }
    void exec(const char *sql) const
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
    // The Engine keeps the statement and finalizes it; callers must not do so themselves.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            fail();
        m_statements.push_back(statement);
        return statement;
    }
    // Runs a bound statement that gives no rows and makes it ready for the next.
    void run(sqlite3_stmt *statement) const
    {
        // The result is kept first, so the statement is reset even when the step failed. Clearing
        // the bindings turns each parameter not bound for the next row into NULL, which store()
        // relies on for the journal.
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE)
            fail();
    }
    // The text columns of every row of a query without parameters.
    QVector<QStringList> rows(const char *sql)
    {
        sqlite3_stmt *statement = prepare(sql);
        QVector<QStringList> result;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList row;
            // A NULL column comes back as a null pointer, which fromUtf8 turns into a null string.
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            result.append(row);
        }
        sqlite3_reset(statement);
        // The loop also ends on an error, so the rows read so far are given out only if the query
        // came to its end.
        if (rc != SQLITE_DONE)
            fail();
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_statements;
};

void bindText(sqlite3_stmt *statement, int index, const QByteArray &text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries that are gone
    // before the statement runs.
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    bindText(statement, index, text.toUtf8());
}

void bindMoney(sqlite3_stmt *statement, int index, qint64 fen)
{
    // The tables hold yuan, the simulation whole fen: 1250 is stored as 12.5.
    sqlite3_bind_double(statement, index, double(fen) / 100.0);
}

QStringList firstColumn(const QVector<QStringList> &rows)
{
    QStringList values;
    for (const QStringList &row : rows)
        values.append(row.value(0));
    return values;
}

void readReference(Engine &engine, Shop &shop)
{
    // The fixed order matters as much as the contents, since the simulation picks by position and
    // a different order would give other rows.
    shop.languages = firstColumn(engine.rows("select 语言 from 语言 order by 编号"));
    shop.categories = firstColumn(engine.rows("select 类别 from 类别 order by 编号"));
    shop.suppliers = firstColumn(engine.rows("select 供货商 from 供货商 order by 编号"));
    // Rounding in the query brings yuan to whole fen before the cast, which would otherwise cut
    // off a product that falls just below a whole number.
    for (const QStringList &row :
         engine.rows("select 会员类型, cast(round(每日租金 * 100) as integer), cast(round(注册费用 * 100) as integer), 可借数量 "
                     "from 会员类型 order by 编号"))
        shop.types.append({row.at(0), row.at(1).toInt(), row.at(2).toInt(), row.at(3).toInt()});
    // The simulation draws an index from each of these lists, which is impossible when one is
    // empty.
    if (shop.languages.isEmpty() || shop.categories.isEmpty() || shop.suppliers.isEmpty() || shop.types.isEmpty())
        throw DbError(QStringLiteral("演示数据缺少语言、类别、供货商或会员类型"), DbCode::Error);
}

QByteArray numbered(const char *prefix, int width, qint64 number)
{
    char text[32];
    // The width is a minimum: prefix DP, width 6 and number 1 give DP000001, while a longer number
    // keeps all its digits.
    std::snprintf(text, sizeof text, "%s%0*lld", prefix, width, static_cast<long long>(number));
    return QByteArray(text);
}

void store(Engine &engine, const Shop &shop, const QDate &firstDay, int days)
{
    // Each day's text is made once and then looked up by day number, as many rows share the same
    // dates.
    std::vector<QByteArray> dates;
    dates.reserve(size_t(days));
    for (int day = 0; day < days; ++day)
        dates.push_back(firstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
    // Filled in the same order as the shop's lists, so a journal entry's index finds the stored
    // number. Discs and members must therefore be written before the journal.
    std::vector<QByteArray> discNumbers;
    std::vector<QByteArray> memberNumbers;

    sqlite3_stmt *disc = engine.prepare(
        "insert into 碟片 (碟片编号, 片名, 拼音简码, 主演, 语言, 类别, 价格, 库存数量, 供货商, 入库日期, 借出次数) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (size_t i = 0; i < shop.discs.size(); ++i) {
        const Disc &d = shop.discs[i];
        discNumbers.push_back(numbered("DP", 6, qint64(i) + 1));
        bindText(disc, 1, discNumbers.back());
        bindText(disc, 2, d.title);
        // The add-disc window's short-code box holds ten characters.
        bindText(disc, 3, BuildPinyinCode(d.title).left(10));
        bindText(disc, 4, d.star);
        bindText(disc, 5, shop.languages.at(d.language));
        bindText(disc, 6, shop.categories.at(d.category));
        bindMoney(disc, 7, d.priceFen);
        // The copies left after the last day, not the number first bought.
        sqlite3_bind_int(disc, 8, d.stock);
        bindText(disc, 9, shop.suppliers.at(d.supplier));
        bindText(disc, 10, dates[size_t(d.addedDay)]);
        sqlite3_bind_int(disc, 11, d.rentals);
        engine.run(disc);
    }

    sqlite3_stmt *member = engine.prepare(
        "insert into 会员 (会员编号, 会员姓名, 性别, 会员类型, 会员住址, 会员电话, 帐户余额, 借阅数量, 加入日期) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString male = QStringLiteral("男");
    const QString female = QStringLiteral("女");
    for (size_t i = 0; i < shop.members.size(); ++i) {
        const Member &m = shop.members[i];
        memberNumbers.push_back(numbered("HY", 6, qint64(i) + 1));
        bindText(member, 1, memberNumbers.back());
        bindText(member, 2, m.name);
        bindText(member, 3, m.male ? male : female);
        bindText(member, 4, shop.types.at(m.type).name);
        bindText(member, 5, m.address);
        bindText(member, 6, m.phone);
        bindMoney(member, 7, m.balanceFen);
        sqlite3_bind_int(member, 8, m.out);
        bindText(member, 9, dates[size_t(m.joinDay)]);
        engine.run(member);
    }

    sqlite3_stmt *entry = engine.prepare(
        "insert into 交易 (交易编号, 会员编号, 碟片编号, 借出日期, 每日租金, 归还日期, 交纳租金, 注册会费, 交纳会费, 日期, 备注) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QByteArray registration = QStringLiteral("注册").toUtf8();
    const QByteArray rental = QStringLiteral("租出").toUtf8();
    const QByteArray returned = QStringLiteral("归还").toUtf8();
    const QByteArray recharge = QStringLiteral("冲值").toUtf8();
    for (size_t i = 0; i < shop.journal.size(); ++i) {
        const Entry &e = shop.journal[i];
        bindText(entry, 1, numbered("JY", 8, qint64(i) + 1));
        bindText(entry, 2, memberNumbers[size_t(e.member)]);
        // Each kind binds just its own columns; the others stay NULL because run() cleared them
        // after the row before.
        switch (e.kind) {
        case Kind::Registration:
            bindMoney(entry, 8, e.paidFen);
            bindText(entry, 10, dates[size_t(e.day)]);
            bindText(entry, 11, registration);
            break;
        case Kind::Recharge:
            bindMoney(entry, 9, e.paidFen);
            bindText(entry, 10, dates[size_t(e.day)]);
            bindText(entry, 11, recharge);
            break;
        case Kind::Rental:
        case Kind::Return:
            bindText(entry, 3, discNumbers[size_t(e.disc)]);
            bindText(entry, 4, dates[size_t(e.day)]);
            bindMoney(entry, 5, e.rateFen);
            // A disc still out gets no value in the last date column; that one is filled with the
            // return day once it is back.
            bindText(entry, 11, e.kind == Kind::Rental ? rental : returned);
            if (e.kind == Kind::Return) {
                bindText(entry, 6, dates[size_t(e.returnDay)]);
                bindMoney(entry, 7, e.rentFen);
                // The top-up goes into the same column as a recharge.
                bindMoney(entry, 9, e.paidFen);
                bindText(entry, 10, dates[size_t(e.returnDay)]);
            }
            break;
        }
        engine.run(entry);
    }
}

}

QString DemoYearsLastDay()
{
    return LastDay.toString(QStringLiteral("yyyy-MM-dd"));
}

void AddDemoYears(const QString &databasePath, int years)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(databasePath));
    db.beginTransaction();
    AddDemoYears(db, years);
    // Reached only when all rows were stored without an exception.
    db.commit();
}

void AddDemoYears(DataSource &db, int years)
{
    if (years < 1 || years > DemoYearsLimit)
        throw DbError(QStringLiteral("演示数据的年数须在1到%1之间").arg(DemoYearsLimit), DbCode::Error);
    // Must come first: the lists read below are the rows this writes, seen through the same
    // connection before any commit.
    AddDemoReferenceData(db);
    Engine engine(db);
    Shop shop;
    readReference(engine, shop);

    // Ten years start on 2006-01-01, since the last year counts as one of them.
    const QDate firstDay(LastDay.year() - years + 1, 1, 1);
    // Both end days count, hence the one added: 2006 to 2015 gives 3652 days with its two leap
    // years.
    const int days = int(firstDay.daysTo(LastDay)) + 1;
    shop.discs.reserve(size_t(years) * DemoTitlesPerYear);
    shop.members.reserve(size_t(years) * DemoMembersPerYear);
    shop.journal.reserve(size_t(years) * DemoJournalRowsPerYear);
    Simulation simulation(shop, days);
    for (int day = 0; day < days; ++day) {
        const QDate date = firstDay.addDays(day);
        simulation.playDay(day, date, date.year() == firstDay.year());
    }

    // A million rows touch the journal's indexes all over: room for their pages.
    engine.exec("PRAGMA cache_size = -262144");
    // Stored after the last day is played, because stock, balances and returns go on changing
    // entries from earlier days until then.
    store(engine, shop, firstDay, days);
}
