#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class DataSource;
class QTableView;

// Shows the rows of a DataSource; the headers are the column names. A data source
// that goes before its grid leaves the grid empty.
class DataSourceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSourceModel(DataSource *source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<DataSource> m_source;
};

// Binds a grid to a data source: the grid shows its rows, and the grid's selected
// row and the data source's current row follow each other.
void BindGrid(QTableView *grid, DataSource *source);
// Column widths and hiding by position, as the forms give them.
void SetColumnWidthTwips(QTableView *grid, int column, int twips);
void HideColumn(QTableView *grid, int column);
