/*
 * Fills a new database with a small demo shop. The overload that takes a path opens the database
 * and wraps the work in one transaction; the one that takes a DataSource writes the rows and
 * leaves beginning and committing to its caller. Reference data goes in first, then discs, then
 * members, each with the journal entry of the registration. A single DataSource is moved from
 * table to table, with a second one for the journal.
 */
#include "demo.h"

#include "datasource.h"
#include "module1.h"
#include "pinyin.h"
#include "recordnumber.h"

#include <QDate>

namespace {

// Numbers the names from 1 in list order. It leaves db on the table it filled, so callers open
// their next table themselves.
void addNamed(DataSource &table, const QString &name, const QString &column, const QStringList &names)
{
    table.openTable(name);
    int number = 1;
    for (const QString &value : names) {
        table.addNew();
        table.setValue(QStringLiteral("编号"), number++);
        table.setValue(column, value);
        table.update();
    }
}

// The members further down pick a type by its position in this array, so a changed order gives
// them other fees.
struct Type { const char16_t *name; double rent; double fee; int limit; };
const Type Types[] = {{u"普通会员", 1.5, 10, 3}, {u"银卡会员", 1.0, 20, 5}, {u"金卡会员", 0.5, 50, 8}};

}

// The discs and members added later repeat these names as text, so a name changed here has to be
// changed there too.
void AddDemoReferenceData(DataSource &db)
{
    addNamed(db, QStringLiteral("语言"), QStringLiteral("语言"),
             {QStringLiteral("国语"), QStringLiteral("粤语"), QStringLiteral("英语"), QStringLiteral("日语")});
    addNamed(db, QStringLiteral("类别"), QStringLiteral("类别"),
             {QStringLiteral("动作"), QStringLiteral("喜剧"), QStringLiteral("爱情"), QStringLiteral("科幻"),
              QStringLiteral("动画"), QStringLiteral("音乐")});
    addNamed(db, QStringLiteral("供货商"), QStringLiteral("供货商"),
             {QStringLiteral("东方音像"), QStringLiteral("华星唱片"), QStringLiteral("新世纪影视")});

    db.openTable(QStringLiteral("会员类型"));
    int number = 1;
    for (const Type &type : Types) {
        db.addNew();
        db.setValue(QStringLiteral("编号"), number++);
        db.setValue(QStringLiteral("会员类型"), QString::fromUtf16(type.name));
        db.setValue(QStringLiteral("每日租金"), type.rent);
        db.setValue(QStringLiteral("注册费用"), type.fee);
        db.setValue(QStringLiteral("可借数量"), type.limit);
        db.update();
    }
}

void AddDemoData(const QString &databasePath)
{
    DataSource db;
    db.setConnectionString(ConnectionStringFor(databasePath));
    // One transaction for all rows: commit() is reached only when every insert has worked.
    db.beginTransaction();
    AddDemoData(db);
    db.commit();
}

void AddDemoData(DataSource &db)
{
    AddDemoReferenceData(db);

    // Taken once, so all rows carry the same day even when the run passes midnight.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    struct Disc { const char16_t *title; const char16_t *star; const char16_t *language; const char16_t *category; double price; int stock; const char16_t *supplier; };
    const Disc discs[] = {
        {u"星球大战", u"马克·哈米尔", u"英语", u"科幻", 25, 3, u"新世纪影视"},
        {u"大话西游", u"周星驰", u"粤语", u"喜剧", 18, 4, u"东方音像"},
        {u"千与千寻", u"柊瑠美", u"日语", u"动画", 22, 2, u"新世纪影视"},
        {u"英雄", u"李连杰", u"国语", u"动作", 20, 5, u"东方音像"},
        {u"甜蜜蜜", u"张曼玉", u"粤语", u"爱情", 15, 2, u"华星唱片"},
        {u"经典老歌", u"邓丽君", u"国语", u"音乐", 12, 6, u"华星唱片"},
    };
    db.openTable(QStringLiteral("碟片"));
    for (const Disc &disc : discs) {
        // The number is drawn from the table as it stands, so the previous disc must have been
        // stored by update() before the next one is asked for.
        const QString number = NextRecordNumber(RecordNumberKind::Disc, db);
        const QString title = QString::fromUtf16(disc.title);
        db.addNew();
        db.setValue(QStringLiteral("碟片编号"), number);
        db.setValue(QStringLiteral("片名"), title);
        // Holds the code to ten characters; a shorter one stays as it is.
        db.setValue(QStringLiteral("拼音简码"), BuildPinyinCode(title).left(10));
        db.setValue(QStringLiteral("主演"), QString::fromUtf16(disc.star));
        db.setValue(QStringLiteral("语言"), QString::fromUtf16(disc.language));
        db.setValue(QStringLiteral("类别"), QString::fromUtf16(disc.category));
        db.setValue(QStringLiteral("价格"), disc.price);
        db.setValue(QStringLiteral("库存数量"), disc.stock);
        db.setValue(QStringLiteral("供货商"), QString::fromUtf16(disc.supplier));
        db.setValue(QStringLiteral("入库日期"), today);
        db.update();
    }

    // The type is an index into Types, from 0 to 2; paid is the whole sum handed over at
    // registration, fee included.
    struct Member { const char16_t *name; const char16_t *sex; int type; const char16_t *address; const char16_t *phone; double paid; };
    const Member members[] = {
        {u"张伟", u"男", 0, u"滨江路12号", u"13800000001", 60},
        {u"李娜", u"女", 1, u"人民路8号", u"13800000002", 100},
        {u"王芳", u"女", 2, u"解放大道66号", u"13800000003", 200},
    };
    DataSource journal;
    // On the same connection the journal rows belong to the same transaction as the members, while
    // db can stay on 会员.
    journal.shareConnection(db);
    journal.openTable(QStringLiteral("交易"));
    db.openTable(QStringLiteral("会员"));
    for (const Member &member : members) {
        const Type &type = Types[member.type];
        const QString number = NextRecordNumber(RecordNumberKind::Member, db);
        db.addNew();
        db.setValue(QStringLiteral("会员编号"), number);
        db.setValue(QStringLiteral("会员姓名"), QString::fromUtf16(member.name));
        db.setValue(QStringLiteral("性别"), QString::fromUtf16(member.sex));
        db.setValue(QStringLiteral("会员类型"), QString::fromUtf16(type.name));
        db.setValue(QStringLiteral("会员住址"), QString::fromUtf16(member.address));
        db.setValue(QStringLiteral("会员电话"), QString::fromUtf16(member.phone));
        // What is left after the fee: 60 - 10 = 50 for the first member, 100 - 20 = 80 and 200 -
        // 50 = 150 for the others.
        db.setValue(QStringLiteral("帐户余额"), member.paid - type.fee);
        // Zero, as no loans are written here.
        db.setValue(QStringLiteral("借阅数量"), 0);
        db.setValue(QStringLiteral("加入日期"), today);
        db.update();

        journal.addNew();
        journal.setValue(QStringLiteral("交易编号"), NextRecordNumber(RecordNumberKind::Transaction, journal));
        journal.setValue(QStringLiteral("会员编号"), number);
        // The journal takes the full payment, not the balance, so the entry equals balance plus
        // fee: 50 + 10 = 60. Changing one side alone would make the two disagree.
        journal.setValue(QStringLiteral("注册会费"), member.paid);
        journal.setValue(QStringLiteral("日期"), today);
        journal.setValue(QStringLiteral("备注"), QStringLiteral("注册"));
        journal.update();
    }
}
