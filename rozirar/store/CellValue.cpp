#include "CellValue.h"

#include "DBBase.h"
#include "DataDict.h"

#include <limits>

namespace
{
// "-?[0-9]*:[0-9]{2}" as the views show durations.
bool isDuration(const QString& strText)
{
    const int nColon = strText.size() - 3;
    if (nColon < 0 || strText[nColon] != QLatin1Char(':'))
        return false;
    const int nFirst = strText.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (int i = nFirst; i < strText.size(); ++i)
        if (i != nColon && !strText[i].isDigit())
            return false;
    return true;
}

// A whole number written plainly ("-?[0-9]+", at most 18 digits), read without the conversion
// through the C locale, which costs more than storing the cell.
bool plainInteger(const QString& strText, qint64* pValue)
{
    const int nFirst = strText.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int nDigits = strText.size() - nFirst;
    if (nDigits < 1 || nDigits > 18)
        return false;
    qint64 nValue = 0;
    for (int i = nFirst; i < strText.size(); ++i)
    {
        const ushort nChar = strText[i].unicode();
        if (nChar < '0' || nChar > '9')
            return false;
        nValue = nValue * 10 + (nChar - '0');
    }
    *pValue = nFirst > 0 ? -nValue : nValue;
    return true;
}

// A number written with a fraction of zeros ("4731.0") without it; any other text as it is.
QString wholeNumberOf(const QString& strText)
{
    const int nPoint = strText.indexOf(QLatin1Char('.'));
    if (nPoint <= 0 || nPoint + 1 == strText.size())
        return strText;
    for (int i = nPoint + 1; i < strText.size(); ++i)
        if (strText[i] != QLatin1Char('0'))
            return strText;
    return strText.left(nPoint);
}

} // namespace

QVariant cellValue(int nDictIndex, const QString& strCell, bool bEmptyText, bool* pOk)
{
    *pOk = true;
    if (strCell == QLatin1String("-"))
        return nDictIndex == DDI_Pressure ? 700 : 0;
    if (isDuration(strCell))
    {
        // The export writes any stored 64-bit value this way; hours beyond that range are refused,
        // never wrapped or read as 0.
        const bool bNegative = strCell.startsWith(QLatin1Char('-'));
        const QStringRef hours = strCell.midRef(bNegative ? 1 : 0, strCell.size() - 3 - (bNegative ? 1 : 0));
        bool bHours = hours.isEmpty(); // ":30" is half an hour
        const qint64 nHours = bHours ? 0 : hours.toLongLong(&bHours);
        const qint64 nMinuteSeconds = strCell.rightRef(2).toInt() * 60;
        *pOk = bHours && nHours <= (std::numeric_limits<qint64>::max() - nMinuteSeconds) / 3600;
        const qint64 nSeconds = *pOk ? nHours * 3600 + nMinuteSeconds : 0;
        return bNegative ? -nSeconds : nSeconds;
    }
    const bool bText = CDataDict::instance()->getType(nDictIndex) == CDataDict::VT_TEXT;
    if (strCell.isEmpty())
    {
        // The tolVane 100 retrieval stores a code without text as the empty text; a minute row and
        // a plus entry leave a value they did not get NULL.
        return bText && bEmptyText ? QVariant(QString(QLatin1String(""))) : QVariant(QVariant::String);
    }
    if (bText)
        return strCell;

    bool bNumber = false;
    if (nDictIndex == DDI_SerialNumber)
    {
        qint64 nValue = wholeNumberOf(strCell).toLongLong(&bNumber);
        // Older exports show serial numbers of 2^31 and above less 2^32.
        if (bNumber && nValue < 0 && nValue >= -CDBBase::SERIAL_NUMBER_WRAP / 2)
            nValue += CDBBase::SERIAL_NUMBER_WRAP;
        *pOk = bNumber && nValue >= 0 && nValue < CDBBase::SERIAL_NUMBER_WRAP;
        return nValue;
    }
    qint64 nValue = 0;
    if (plainInteger(strCell, &nValue))
        return nValue;
    nValue = strCell.toLongLong(&bNumber);
    if (bNumber)
        return nValue;
    const double dValue = strCell.toDouble(&bNumber);
    *pOk = bNumber && !qIsNaN(dValue);
    return dValue;
}
