#pragma once

#include <QString>

class DataSource;

// The number for a new row of a list keyed by "编号": "1" for an empty list, else the
// last row's number plus one. Makes the last row current, as the editors show it.
QString NextListNumber(DataSource &list);
