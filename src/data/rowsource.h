#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Rows with a current row, as a grid shows them: the writable DataSource of the
// editors and the read-only QueryResult of the long lists both are one.
class RowSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual int count() const = 0;
    virtual QStringList columns() const = 0;
    virtual QVariant valueAt(int row, int column) const = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // A column of the current row by name; an invalid value when there is no row.
    virtual QVariant value(const QString &column) const = 0;

    int columnIndex(const QString &column) const { return int(columns().indexOf(column)); }
    // The current row's values by column name; empty when there is no row.
    QVariantMap currentValues() const;
    // The value as a box shows it.
    QString text(const QString &column) const { return displayText(value(column)); }
    // How numbers read from the database are written as text: no trailing zeros, no
    // exponent for the amounts of a shop.
    static QString displayText(const QVariant &value);

signals:
    void currentRowChanged(int row);
    void aboutToReset();
    void resetDone();
    void rowAboutToBeAppended(int row);
    void rowAppended(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
};
