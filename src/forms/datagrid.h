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
// Column widths and hiding by position, as the forms give them.
void SetColumnWidthTwips(QTableView *grid, int column, int twips);
void HideColumn(QTableView *grid, int column);
