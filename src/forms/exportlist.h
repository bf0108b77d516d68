#pragma once

#include "export.h"

class QAbstractButton;
class QTableView;
class QWidget;

// The columns a grid shows, in the order it shows them, under its headings.
QVector<ExportColumn> VisibleColumns(const QTableView *grid);

// The "导出" of a list window: the save dialog (XLSX or CSV, asking before it
// replaces a file) proposing the title, the period shown (statistics: "2015年12月")
// and the program's day as the name, in the folder last saved to; then the grid's
// visible columns of every row of its result, read a chunk at a time under a
// progress dialog that can cancel, and the totals under the rows. Every outcome is told in a box titled "导出". True when a file was
// written.
bool ExportList(QWidget *window, const QString &title, const QTableView *grid, const QueryResult &result,
                const QVector<ExportTotal> &totals = {}, const QString &period = {});

// The grid's context menu offers the export too (the item "MnuDaoChu", captioned as
// the button): it presses the window's export button.
void OfferExportInMenu(QTableView *grid, QAbstractButton *exportButton);
