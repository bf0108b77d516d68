#include "datagrid.h"

#include "errorbox.h"
#include "queryresult.h"
#include "forms.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <memory>

RowSourceModel::RowSourceModel(RowSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    connect(source, &RowSource::resetDone, this, [this] { m_failureShown = false; });
    if (auto *result = qobject_cast<QueryResult *>(source)) {
        // Reported after the paint that asked for the row, once per reading.
        connect(result, &QueryResult::readFailed, this, [this](const QString &description, int code, const QString &detail) {
            if (m_failureShown)
                return;
            m_failureShown = true;
            QMetaObject::invokeMethod(this, [description, code, detail] { ShowErrorBox(description, code, detail); },
                                      Qt::QueuedConnection);
        });
    }
    connect(source, &RowSource::aboutToReset, this, [this] { beginResetModel(); });
    connect(source, &RowSource::resetDone, this, [this] { endResetModel(); });
    connect(source, &RowSource::rowAboutToBeAppended, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(source, &RowSource::rowAppended, this, [this](int) { endInsertRows(); });
    connect(source, &RowSource::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(source, &RowSource::rowRemoved, this, [this](int) { endRemoveRows(); });
    connect(source, &RowSource::rowChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(source, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

RowSource *RowSourceModel::source() const
{
    return m_source;
}

int RowSourceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->count();
}

int RowSourceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : int(m_source->columns().size());
}

QVariant RowSourceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || !m_source)
        return {};
    return RowSource::displayText(m_source->valueAt(index.row(), index.column()));
}

QVariant RowSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_source)
        return {};
    if (orientation == Qt::Horizontal)
        return m_source->columns().value(section);
    return {};
}

namespace {

void selectRow(QTableView *grid, int row)
{
    QItemSelectionModel *selection = grid->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = grid->model()->index(row, 0);
    // A grid where the clerk selects several rows (Ctrl, Shift) keeps that selection
    // while the row asked for is the grid's own current row: the grid selects it itself.
    const bool gridsOwn = selection->currentIndex().row() == row
        && (grid->selectionMode() == QAbstractItemView::ExtendedSelection || selection->isRowSelected(row, {}));
    if (!gridsOwn)
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

}

void BindGrid(QTableView *grid, RowSource *source)
{
    if (auto *model = qobject_cast<RowSourceModel *>(grid->model()); model && model->parent() == grid) {
        // The source before keeps its current row, and moving it must not move the grid.
        if (RowSource *before = model->source())
            QObject::disconnect(before, nullptr, grid, nullptr);
        delete model;
    }
    auto *model = new RowSourceModel(source, grid);
    // While a row goes, the grid moves its selection to a neighbour on its own; the
    // data source must keep "no current row" after a delete. Connected before the
    // grid's own handlers, so the flag is up when they run.
    auto removing = std::make_shared<bool>(false);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, grid, [removing] { *removing = true; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, grid, [removing] { *removing = false; });
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control: moving from cell to cell would move the
    // current row, and with it the member or disc the window acts on.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // Fixed row heights: a grid of a million rows never measures them.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, source,
                     [source, removing](const QModelIndex &current) {
                         if (!*removing && current.isValid() && current.row() != source->currentRow())
                             source->setCurrentRow(current.row());
                     });
    QObject::connect(source, &RowSource::currentRowChanged, grid, [grid](int row) { selectRow(grid, row); });
    // The model also resets while the data source is being destroyed; it is no
    // longer asked then.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, guard = QPointer<RowSource>(source)] {
        selectRow(grid, guard ? guard->currentRow() : -1);
    });
    selectRow(grid, source->currentRow());
}

void SetColumnWidthTwips(QTableView *grid, int column, int twips, ColumnFit fit)
{
    // The widths were measured for smaller fonts than the Chinese ones here: a column
    // is never narrower than its heading, so a heading and a value as long stay whole.
    const QString heading = grid->model()->headerData(column, Qt::Horizontal).toString();
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    int needed = grid->fontMetrics().horizontalAdvance(heading) + 2 * margin + 2;
    if (fit == ColumnFit::HeadingAndValues) {
        // The rows in view, as many as the grid's height holds: measuring text is the
        // slowest part of showing a search. A grid not shown yet has no height to go
        // by and measures a chunk of rows; uncapped it would measure every row.
        const int rowHeight = std::max(1, grid->verticalHeader()->defaultSectionSize());
        const int inView = grid->viewport()->height() / rowHeight + 1;
        grid->horizontalHeader()->setResizeContentsPrecision(grid->isVisible() ? inView : QueryResult::ChunkRows);
        grid->resizeColumnToContents(column);
        needed = std::max(needed, grid->columnWidth(column));
    }
    grid->setColumnWidth(column, std::max(TwipsToPixels(grid, twips), needed));
}

void HideColumn(QTableView *grid, int column)
{
    grid->setColumnHidden(column, true);
}
