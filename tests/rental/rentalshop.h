/*
 * Fills a test shop's database through short calls that name only what a rental test varies, and
 * fixes the other columns to constant values. One more helper reads back which columns a grid
 * displays.
 */
#pragma once

// The members, types, discs and rentals the rental tests start from, put into the
// shop's database as the other windows store them.

#include "grids.h"
#include "shoprows.h"
#include "testshop.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

inline void AddType(const TestShop &shop, const QString &name, double rent, int limit)
{
    AddTypeRow(shop, name, rent, limit);
}

// Gender, address, phone and date are the same for each member added here, so tests should tell
// members apart by number or name.
inline void AddMember(const TestShop &shop, const QString &number, const QString &name, const QString &type,
                      double balance, int borrowed = 0)
{
    AddMemberRow(shop, {number, name, QStringLiteral("女"), type, QStringLiteral("人民路8号"), QStringLiteral("13800000002"),
                        balance, borrowed, QStringLiteral("2024-01-01")});
}

inline void AddDisc(const TestShop &shop, const QString &number, const QString &title, const QString &code,
                    int stock, const QString &star = QStringLiteral("周星驰"))
{
    AddDiscRow(shop, {number, title, code, star, stock, QStringLiteral("国语"), QStringLiteral("喜剧"), 20,
                      QStringLiteral("东方音像"), QStringLiteral("2024-01-01")});
}

inline void AddRental(const TestShop &shop, const QString &number, const QString &member, const QString &disc,
                      const QString &rentedOn, double rent)
{
    AddRentalRow(shop, number, member, disc, rentedOn, rent);
}

// The positions a grid shows.
inline QList<int> ShownColumns(const QTableView *grid)
{
    // Holds the model's column numbers in ascending order, whatever order the header shows them
    // in. The grid needs a model before this is called.
    QList<int> shown;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (!grid->isColumnHidden(column))
            shown.append(column);
    }
    return shown;
}
