#pragma once

#include "messagebox.h"
#include "searchquery.h"

#include <QString>

class QLabel;
class QueryResult;
class QWidget;

// How a window reports a search: the count label and its no-hit box.
struct SearchReport
{
    QString noHitTitle;                                           // e.g. "碟片搜索"
    QString noHitMessage = QStringLiteral("没有找到你要的相关记录");
    QLabel *countLabel = nullptr;                                 // "共找到 n 条记录"
    bool countOnNoHit = false;                                    // the label shows 0 too
    MessageBox::Icon noHitIcon = MessageBox::Icon::Information;
};

// "共找到 " + n + " 条记录"
QString FoundText(int rows);

// The label is as wide as a count of millions needs, so that the controls beside it
// stay where they are as the count grows.
void ReserveCountWidth(QLabel *label);

// Runs the search into the result and gives the number of rows. Finding nothing is a
// result: the window's information box, and the label kept unless the window counts
// 0 too. A failure of the database throws DbError (run it through RunDbAction).
int Search(QWidget *window, QueryResult &result, const SearchQuery &query, const QString &pattern,
           const SearchReport &report);
// The report of a search whose rows were counted otherwise: the no-hit box or the label.
void ReportFound(QWidget *window, int rows, const SearchReport &report);
