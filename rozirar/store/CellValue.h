#pragma once

#include <QString>
#include <QVariant>

// The value a cell of an imported file stores in the column of the dictionary entry: "-" is 0
// (700 for the pressure, which shows "-" up to 700 hPa), "h:mm" seconds, an empty cell NULL (the
// empty text in a text column when bEmptyText: tolVane 100 second-log rows), a serial number below
// 0 (older exports) that number plus 2^32, and one written with a fraction of zeros ("4731.0", as
// spreadsheets save it) the whole number it shows. *pOk is false for a text that is no value of
// the column, such as a word in a number column.
QVariant cellValue(int nDictIndex, const QString& strCell, bool bEmptyText, bool* pOk);
