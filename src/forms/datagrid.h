#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class RowSource;
class QTableView;

// Shows the rows of a data source (a DataSource or a QueryResult, which reads its
// rows as they are scrolled to); the headers are the column names. A data source
// that goes before its grid leaves the grid empty. A row that cannot be read is
// reported with the standard error box.
class RowSourceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RowSourceModel(RowSource *source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    RowSource *source() const;

private:
    QPointer<RowSource> m_source;
    bool m_failureShown = false;
};

// Binds a grid to a data source: the grid shows its rows, and the grid's selected
// row and the data source's current row follow each other. A grid bound again to
// another source no longer follows the one before.
void BindGrid(QTableView *grid, RowSource *source);
// What a column's width must hold besides the width the form gives it.
enum class ColumnFit {
    Heading,         // the heading stays whole
    HeadingAndValues // and so do the values in view (record numbers, dates, addresses)
};
// Column widths and hiding by position, as the forms give them; a column is never
// narrower than what it must hold.
void SetColumnWidthTwips(QTableView *grid, int column, int twips, ColumnFit fit = ColumnFit::Heading);
void HideColumn(QTableView *grid, int column);
