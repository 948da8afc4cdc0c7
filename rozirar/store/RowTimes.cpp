#include "RowTimes.h"

#include "SecLogDBBase.h"

#include <QSet>

#include <algorithm>

namespace
{
// Rows held in repeated hours at most; a file holding more is no export (an hour holds 120 minute
// rows of a unit) and must not take all memory: beyond it, the rows are placed as if the file
// ended there.
const int MAX_HELD = 1 << 16;
// Two rows of repeated hours further apart belong to different clock changes.
const qint64 SECS_PER_DAY = 86400;
} // namespace

CRowTimes::CRowTimes(int nTimeSpan, qint64 nStep, StoredAt storedAt)
    : m_nTimeSpan(nTimeSpan), m_nStep(nStep), m_storedAt(std::move(storedAt))
{
}

CRowTimes::SUnit& CRowTimes::unitOf(quint32 nUnit)
{
    if (!m_pLastUnit || nUnit != m_nLastUnit)
    {
        m_pLastUnit = &m_units[nUnit]; // a map node does not move when others are added
        m_pLastUnit->nUnit = nUnit;
        m_nLastUnit = nUnit;
    }
    return *m_pLastUnit;
}

CRowTimes::EResult CRowTimes::store(int nRow, const QString& strText, qint64 nStamp)
{
    if (nStamp < 0 || nStamp > LAST_STAMP)
    {
        m_nFailedRow = nRow;
        m_strFailedText = strText;
        return RT_OUT_OF_RANGE;
    }
    m_stored.append({nRow, nStamp});
    return RT_OK;
}

CRowTimes::EResult CRowTimes::addRow(int nRow, const QString& strText, quint32 nUnit, quint64 nValues)
{
    m_bLastHeld = false;
    SUnit& unit = unitOf(nUnit);
    if (!unit.strPrevious.isNull() && strText == unit.strPrevious)
    {
        // The unit's row before once more (merged files that overlap) is stored once; another row
        // of its time moves on a second.
        if (nValues == unit.nPreviousValues)
            return RT_OK;
        unit.nPreviousValues = nValues;
        ++unit.nPreviousStamp;
        return store(nRow, strText, unit.nPreviousStamp);
    }

    qint64 nStamp = 0;
    qint64 nOther = 0;
    const CLocalTimeParser::EResult result = m_parser.secsSinceEpoch(strText, &nStamp, &nOther);
    if (result != CLocalTimeParser::LT_OK)
    {
        m_nFailedRow = nRow;
        m_strFailedText = strText;
        return result == CLocalTimeParser::LT_NONEXISTENT ? RT_NONEXISTENT : RT_MALFORMED;
    }
    if (nOther != nStamp)
    {
        const SHeld row{nRow, strText, {qMin(nStamp, nOther), qMax(nStamp, nOther)}, nValues};
        const EResult placed =
            m_nHeld >= MAX_HELD ? finish()
            : !unit.held.isEmpty() && qAbs(row.instants[0] - unit.held[0].instants[0]) > SECS_PER_DAY
                ? placeHeld(unit, nullptr)
                : RT_OK;
        if (placed != RT_OK)
            return placed;
        if (unit.held.isEmpty())
            unit.nHeldFrom = !unit.bOutside ? 0 : unit.nLastOutside < row.instants[0] ? -1 : 1;
        unit.held.append(row);
        ++m_nHeld;
        unit.strPrevious = QString();
        m_bLastHeld = true;
        return RT_OK;
    }
    if (!unit.held.isEmpty())
    {
        const EResult placed = placeHeld(unit, &nStamp);
        if (placed != RT_OK)
            return placed;
    }
    unit.bOutside = true;
    unit.nLastOutside = nStamp;
    nStamp = stampOf(nStamp);
    unit.strPrevious = strText;
    unit.nPreviousValues = nValues;
    unit.nPreviousStamp = nStamp;
    return store(nRow, strText, nStamp);
}

CRowTimes::EResult CRowTimes::finish()
{
    // In file order, so that a refused row is the first one.
    std::vector<SUnit*> holding;
    for (auto& unit : m_units)
        if (!unit.second.held.isEmpty())
            holding.push_back(&unit.second);
    std::sort(holding.begin(), holding.end(),
              [](const SUnit* a, const SUnit* b) { return a->held[0].nRow < b->held[0].nRow; });
    for (SUnit* pUnit : holding)
    {
        const EResult result = placeHeld(*pUnit, nullptr);
        if (result != RT_OK)
            return result;
    }
    return RT_OK;
}

qint64 CRowTimes::stampOf(qint64 nMinute) const
{
    return m_nTimeSpan >= 0 ? CSecLogDBBase::entryStampInMinute(nMinute, m_nTimeSpan) : nMinute;
}

CRowTimes::EResult CRowTimes::placeHeld(SUnit& unit, const qint64* pNext)
{
    const QVector<SHeld> held = std::move(unit.held);
    unit.held.clear();
    m_nHeld -= held.size();

    // A row whose cells equal a row of the same minute, placed or held before it, is its copy.
    QVector<const SHeld*> rows;
    QSet<QPair<qint64, quint64>> seen;
    for (const SHeld& row : held)
    {
        const auto it = unit.minutes.find(row.instants[0]);
        const bool bPlaced =
            it != unit.minutes.end() && ((it->second.placed[0] && it->second.values[0] == row.nValues) ||
                                         (it->second.placed[1] && it->second.values[1] == row.nValues));
        if (!bPlaced && !seen.contains({row.instants[0], row.nValues}))
        {
            seen.insert({row.instants[0], row.nValues});
            rows.append(&row);
        }
    }

    // The direction the rows run in: the way most of their steps go (a time going back to start
    // the other pass is one step); where that does not tell, from the side the rows before them
    // lie on, else towards the side the rows after them lie on, else oldest first.
    int nSteps = 0;
    for (int i = 1; i < rows.size(); ++i)
        nSteps += rows[i]->instants[0] > rows[i - 1]->instants[0]   ? 1
                  : rows[i]->instants[0] < rows[i - 1]->instants[0] ? -1
                                                                    : 0;
    const int nNextSide = !pNext ? 0 : *pNext < held[0].instants[0] ? -1 : 1;
    int nDirection = nSteps > 0 ? 1 : nSteps < 0 ? -1 : -unit.nHeldFrom;
    if (nDirection == 0)
        nDirection = nNextSide != 0 ? nNextSide : 1;
    int nTurn = -1; // the first row whose time goes back against the direction
    for (int i = 1; nTurn < 0 && i < rows.size(); ++i)
        if ((rows[i]->instants[0] - rows[i - 1]->instants[0]) * nDirection < 0)
            nTurn = i;

    QVector<int> passes(rows.size(), 0);
    QVector<bool> told(rows.size(), nTurn >= 0);
    if (nTurn >= 0)
        for (int i = 0; i < rows.size(); ++i)
            passes[i] = (i < nTurn) == (nDirection > 0) ? 0 : 1;
    else
        passesInTimeOrder(unit, rows, pNext, &passes, &told);
    for (int i = 0; i < rows.size(); ++i)
    {
        const EResult result = place(unit, *rows[i], passes[i], told[i]);
        if (result != RT_OK)
            return result;
    }
    return RT_OK;
}

void CRowTimes::passesInTimeOrder(const SUnit& unit, const QVector<const SHeld*>& rows, const qint64* pNext,
                                  QVector<int>* pPasses, QVector<bool>* pTold) const
{
    // The rows of a minute side by side: the first is its first pass, the next its second.
    QSet<qint64> shownTwice;
    for (int i = 1; i < rows.size(); ++i)
        if (rows[i]->instants[0] == rows[i - 1]->instants[0])
            shownTwice.insert(rows[i]->instants[0]);
    const auto next = [this](qint64 nFrom, qint64 nTo)
    { return m_nStep > 0 && qAbs(nTo - nFrom) == m_nStep; };
    const auto placedIn = [&unit](qint64 nMinute, int nPass)
    {
        const auto it = unit.minutes.find(nMinute);
        return it != unit.minutes.end() && it->second.placed[nPass];
    };
    const auto inBoth = [&](qint64 nMinute)
    { return shownTwice.contains(nMinute) || (placedIn(nMinute, 0) && placedIn(nMinute, 1)); };
    // Whether a run from the minute nFirst to nLast (first instants) advances by the step, in pass
    // nPass, to a row outside the hour or to a minute placed in that pass only (a file appended).
    // By the step, not by at most it: a day entry in the wrong pass is 23 hours from the day
    // before, less than the step.
    const auto joins = [&](qint64 nFirst, qint64 nLast, int nPass, qint64 nShift)
    {
        for (const qint64* pOutside : {unit.bOutside ? &unit.nLastOutside : nullptr, pNext})
            if (pOutside && (next(nFirst + nShift, *pOutside) || next(nLast + nShift, *pOutside)))
                return true;
        return m_nStep > 0 && (placedIn(nFirst - m_nStep, nPass) || placedIn(nLast + m_nStep, nPass));
    };
    // Whether a run from nFirst to nLast, shifted by nShift, comes nearer than the repeated period
    // to a row outside the hour before or after it: the other pass is then a period further off.
    const auto nearOutside = [&](qint64 nFirst, qint64 nLast, qint64 nShift, qint64 nPeriod)
    {
        for (const qint64* pOutside : {unit.bOutside ? &unit.nLastOutside : nullptr, pNext})
            if (pOutside)
            {
                const qint64 nGap =
                    *pOutside < nFirst + nShift ? nFirst + nShift - *pOutside : *pOutside - (nLast + nShift);
                if (nGap > 0 && nGap < nPeriod)
                    return true;
            }
        return false;
    };
    for (int i = 0; i < rows.size();)
    {
        const qint64 nMinute = rows[i]->instants[0];
        if (shownTwice.contains(nMinute))
        {
            int nInGroup = 0;
            while (nInGroup < i && rows[i - nInGroup - 1]->instants[0] == nMinute)
                ++nInGroup;
            (*pPasses)[i++] = qMin(nInGroup, 2);
            continue;
        }
        // A run of minutes shown once, which a gap ends; it reaches on through minutes shown twice
        // or placed in both passes.
        int nEnd = i + 1;
        while (nEnd < rows.size() && !shownTwice.contains(rows[nEnd]->instants[0]) &&
               next(rows[nEnd - 1]->instants[0], rows[nEnd]->instants[0]))
            ++nEnd;
        qint64 nFirst = qMin(nMinute, rows[nEnd - 1]->instants[0]);
        qint64 nLast = qMax(nMinute, rows[nEnd - 1]->instants[0]);
        while (m_nStep > 0 && inBoth(nFirst - m_nStep))
            nFirst -= m_nStep;
        while (m_nStep > 0 && inBoth(nLast + m_nStep))
            nLast += m_nStep;
        const qint64 nShift = rows[i]->instants[1] - nMinute;
        const bool bJoinsSecond = joins(nFirst, nLast, 1, nShift);
        const bool bTold = bJoinsSecond != joins(nFirst, nLast, 0, 0);
        const bool bNearSecond = nearOutside(nFirst, nLast, nShift, nShift);
        const int nPass = bTold                                                  ? bJoinsSecond
                          : bNearSecond != nearOutside(nFirst, nLast, 0, nShift) ? bNearSecond
                                                                                 : 0;
        for (; i < nEnd; ++i)
        {
            (*pPasses)[i] = nPass;
            (*pTold)[i] = bTold;
        }
    }
}

CRowTimes::EResult CRowTimes::place(SUnit& unit, const SHeld& row, int nPass, bool bTold)
{
    SMinute& minute = unit.minutes[row.instants[0]];
    const qint64 stamps[2] = {stampOf(row.instants[0]), stampOf(row.instants[1])};
    // A row the database holds at the instant the file tells, or where it tells none at either
    // instant of its minute, is that row, unless this file put another row there.
    int nStored = -1;
    for (int p = bTold ? nPass : 0; m_storedAt && nStored < 0 && p <= (bTold ? nPass : 1); ++p)
        if (m_storedAt(unit.nUnit, stamps[p], row.nValues))
            nStored = p;
    if (nStored >= 0 && (!minute.placed[nStored] || minute.values[nStored] == row.nValues))
    {
        minute.placed[nStored] = true;
        minute.values[nStored] = row.nValues;
        minute.nLastStamp = qMax(minute.nLastStamp, stamps[nStored]);
        return RT_OK;
    }
    // A pass taken by another row: the other one while it is free, else a second after the
    // minute's last row.
    if (nPass < 2 && minute.placed[nPass])
        nPass = minute.placed[1 - nPass] ? 2 : 1 - nPass;
    qint64 nStamp = 0;
    if (nPass < 2)
    {
        nStamp = stamps[nPass];
        minute.placed[nPass] = true;
        minute.values[nPass] = row.nValues;
    }
    else
        nStamp = minute.nLastStamp + 1;
    minute.nLastStamp = nStamp;
    return store(row.nRow, row.strText, nStamp);
}
