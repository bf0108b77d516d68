// One counter of a busy shop: rents, returns, registrations and recharges on one
// member and one disc, through the actions the windows call, as fast as it can.
//
//   counter_clerk DATABASE SEED ACTIONS [--no-turns]
//
// Prints one line per action that was refused or failed ("refused …", "failed …",
// the clerk's message) and a last line counting what it reported done:
// "done registered=R recharged=C rented=N returned=T recharged_fen=F".

#include "dberror.h"
#include "dialect.h"
#include "membership.h"
#include "module1.h"
#include "rental.h"
#include "sqlutil.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Fixed for each run, so several clerks started on one database compete for the same two rows.
// Neither row is created here.
const QString Member = QStringLiteral("HY000001");
const QString Disc = QStringLiteral("DP000001");
const QDate Day(2024, 3, 5);

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The program's own name is the first entry, so three operands make a size of 4.
    if (arguments.size() < 4) {
        std::fputs("usage: counter_clerk DATABASE SEED ACTIONS [--no-turns]\n", stderr);
        return 2;
    }
    // Found anywhere in the list, but the operands are read by position, so the flag has to follow
    // them. It is applied before the connection opens and so holds for every action.
    if (arguments.contains(QStringLiteral("--no-turns")))
        SetWritersTakeTurns(false);
    // The seed fixes the sequence of draws but not the whole run: a return draws further numbers
    // only when the member has open rentals, so what other counters do shifts the later actions.
    QRandomGenerator random(arguments.at(2).toUInt());
    // Text that is no number converts to 0, which runs no action and still ends with a done line
    // of zeros.
    const int actions = arguments.at(3).toInt();

    int registered = 0, recharged = 0, rented = 0, returned = 0;
    qint64 rechargedFen = 0;
    try {
        Connection connection(ConnectionStringFor(arguments.at(1)));
        const QSqlDatabase db = connection.database();
        for (int i = 0; i < actions; ++i) {
            // Caught for each action, so a failure costs that action alone and the loop goes on.
            // The outer catch is for what fails outside an action, such as opening the database;
            // it returns 1 without a done line.
            try {
                switch (random.bounded(4)) {
                case 0: {
                    const NewMember member{QStringLiteral("顾客"), QStringLiteral("女"), QStringLiteral("人民路1号"),
                                           QStringLiteral("138"), QStringLiteral("普通会员"), Money::fromFen(3000), true, Day};
                    if (RegisterMember(db, member).outcome == Registration::Outcome::Stored)
                        ++registered;
                    else
                        say(QStringLiteral("refused registration"));
                    break;
                }
                case 1: {
                    // bounded(20) gives 0 to 19, so the amount is 100 to 2000 fen in whole
                    // hundreds: a draw of 6 gives 700.
                    const Money amount = Money::fromFen(100 * (1 + random.bounded(20)));
                    const Recharge recharge = RechargeMember(db, Member, amount, Day);
                    if (recharge.outcome == Recharge::Outcome::Stored) {
                        ++recharged;
                        // Added only once stored, so the total can be compared with what the
                        // database gained.
                        rechargedFen += amount.fen();
                    } else {
                        say(QStringLiteral("refused ") + recharge.message);
                    }
                    break;
                }
                case 2: {
                    const Rental rental = RentDisc(db, Member, Disc, Day);
                    if (rental.outcome == Rental::Outcome::Rented)
                        ++rented;
                    else
                        say(rental.outcome == Rental::Outcome::OutOfStock ? QStringLiteral("refused out of stock")
                                                                          : QStringLiteral("refused no allowance"));
                    break;
                }
                default: {
                    // The clerk picks one of the member's open rentals from the list shown;
                    // another counter may return it first.
                    QSqlQuery open = RunPrepared(db, QStringLiteral("select 交易编号 from 出租查询 where 会员编号 = ?"), {Member});
                    QStringList numbers;
                    while (open.next())
                        numbers.append(open.value(0).toString());
                    // Ends the select before ReturnDisc writes; the numbers are already copied
                    // out.
                    open.finish();
                    // The break leaves the switch, not the loop: with nothing to return, the
                    // action passes uncounted and without a line, so counts and printed lines
                    // together may come to less than ACTIONS.
                    if (numbers.isEmpty())
                        break;
                    const QString number = numbers.at(int(random.bounded(quint32(numbers.size()))));
                    const Return back = ReturnDisc(db, number, Money::fromFen(100 * random.bounded(3)), Day);
                    if (back.outcome == Return::Outcome::Returned)
                        ++returned;
                    else
                        say(QStringLiteral("refused balance too low"));
                }
                }
            } catch (const DbError &error) {
                say(QStringLiteral("failed ") + error.description());
            }
        }
    } catch (const DbError &error) {
        say(QStringLiteral("failed ") + error.description());
        return 1;
    }
    say(QStringLiteral("done registered=%1 recharged=%2 rented=%3 returned=%4 recharged_fen=%5")
            .arg(registered)
            .arg(recharged)
            .arg(rented)
            .arg(returned)
            .arg(rechargedFen));
    return 0;
}
