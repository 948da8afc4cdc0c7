/*
 * Keeps the minute-log page: when current values of a unit arrive, at most one row per wall-clock
 * minute and unit is handed to a CMinuteRowQueue, whose writer opens its own database connection,
 * and the table shows the rows of one chosen day. takeMinute decides whether a minute is new.
 * storeRow queues the row after any still waiting, then either reloads the table or only adds the
 * new day to the day filter. reload rebuilds the day list and the query model, keeping the chosen
 * day and the scroll position where it can. The day filter's signal is disconnected while its list
 * is rebuilt, so those changes do not re-enter the page.
 */
#include "MinuteLogTab.h"

#include "ComboDayFilter.h"
#include "FanValues.h"
#include "FanValues70.h"
#include "MinuteLogDB.h"
#include "TextTable.h"
#include "WaitCursor.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

namespace
{
// A connection of its own: a row written on the import's connection would be part of the
// import's transaction and go with its rollback.
const char* const MINUTE_ROW_CONNECTION = "UIThreadMinuteRows";
} // namespace

CMinuteLogTab::CMinuteLogTab(CMinuteLogDBBase* pDB, QWidget* parent)
    : CLogTabBase(parent), m_pDB(pDB), m_clock([] { return QDateTime::currentDateTime(); })
{
    m_pDayFilter = new CComboDayFilter(nullptr);
    getDescriptionLabel()->setText(
        tr("The '%1' are retrieved by tolVane-Vozudoz as long as it runs. They are stored and displayed "
           "automatically.")
            .arg(getTitle()));
    getTopLayout()->addWidget(new QLabel(tr("Minute values of:")));
    getTopLayout()->addWidget(m_pDayFilter);
    connect(m_pDayFilter, &CComboDayFilter::selectedDayChanged, this, &CMinuteLogTab::onSelectedDayChanged);
    m_pModel = new QSqlQueryModel(this);
    getTableView()->setModel(m_pModel);
}

QString CMinuteLogTab::getTitle() const
{
    return QString::fromUtf8(GetText(TXT_MINUTE_VALUES));
}

bool CMinuteLogTab::setupQueryModel(QSqlQueryModel* pModel, qint64 nSerialNr)
{
    // Passes an invalid date instead of m_date, so the export does not follow the day shown in the
    // table.
    m_pDB->setupQueryModelForDay(*pModel, QDate(), nSerialNr);
    return true;
}

QDateTime CMinuteLogTab::takeMinute(bool b70, quint32 nSerialNr)
{
    const QDateTime now = m_clock();
    // Truncates to the minute by subtracting the seconds: 14:07:45 becomes 14:07:00.
    const QDateTime minute = now.addSecs(-now.time().second());
    const qint64 nMinute = minute.toSecsSinceEpoch();
    // Repeated values in the same minute for the same unit and type return an invalid time. Values
    // at 14:07:10 and 14:07:50 store one row, but another unit in that minute gets its own.
    if (nMinute == m_lastRow.nMinute && b70 == m_lastRow.b70 && nSerialNr == m_lastRow.nSerialNr)
        return QDateTime();
    m_lastRow = {nMinute, b70, nSerialNr};
    return minute;
}

void CMinuteLogTab::storeRow(const QDateTime& minute, CMinuteRowQueue::FWriteRow fnRow)
{
    // Counted before writing. A smaller count afterwards shows that earlier rows went in and the
    // table needs a reload.
    const int nWaiting = m_rows.pendingRows();
    if (minute.isValid())
        m_rows.write(std::move(fnRow));
    else if (nWaiting > 0)
        m_rows.retry();
    // Reloads when the new row belongs to the day shown or when waiting rows were written. For
    // example, 3 waiting before and 1 after reloads even for a row of another day.
    if ((minute.isValid() && minute.date() == m_date) || m_rows.pendingRows() < nWaiting)
        reload();
    else if (minute.isValid())
    {
        // Today is always offered: past midnight the new day's first row brings its date into
        // the list at once, while the day shown stays the one chosen.
        m_pDayFilter->addDate(minute.date());
    }
}

bool CMinuteLogTab::writePendingRows()
{
    // An invalid minute with no writer only retries the waiting rows, and only if there are any.
    storeRow(QDateTime(), nullptr);
    return m_rows.pendingRows() == 0;
}

void CMinuteLogTab::setCurrentValues(const CFanValues& values, quint32 nSerialNr, QString, QString,
                                     int nOperatingHours, int nFilterHours, int nFanSupplyCharac,
                                     int nFanExtractCharac, quint32 nFanCmdsSucceeded, quint32 nFanCmdsFailed,
                                     int iRSSI)
{
    qDebug() << "CMinuteLogTab::setCurrentValues";
    // b70 is false on this path. The lambda captures everything by value, so the writer does not
    // refer to this call's arguments.
    const QDateTime minute = takeMinute(false, nSerialNr);
    storeRow(minute,
             [=]
             {
                 // Each write builds a CMinuteLogDB on MINUTE_ROW_CONNECTION rather than using
                 // m_pDB.
                 return CMinuteLogDB(MINUTE_ROW_CONNECTION)
                     .logValues(values, nOperatingHours, nFilterHours, nSerialNr, nFanSupplyCharac,
                                nFanExtractCharac, nFanCmdsSucceeded, nFanCmdsFailed, minute, iRSSI);
             });
}

void CMinuteLogTab::setCurrentValues70(const CFanValues70& values, quint32 nSerialNr, QString, QString,
                                       int nOperatingHours, int, int, int, quint32 nFanCmdsSucceeded,
                                       quint32 nFanCmdsFailed)
{
    const QDateTime minute = takeMinute(true, nSerialNr);
    storeRow(minute,
             [=]
             {
                 return CMinuteLogDB70(MINUTE_ROW_CONNECTION)
                     .logValues(values, nOperatingHours, nSerialNr, nFanCmdsSucceeded, nFanCmdsFailed,
                                minute);
             });
}

void CMinuteLogTab::reload()
{
    SWaitCursor wait;
    // Kept off while the list is cleared and refilled, and reconnected before m_date is read back.
    disconnect(m_pDayFilter, &CComboDayFilter::selectedDayChanged, this,
               &CMinuteLogTab::onSelectedDayChanged);
    const qint64 nSerialNr = selectedSerialNr();
    QList<QDate> days;
    m_pDB->getLoggedDays(days, nSerialNr);

    // The day shown before is reselected if it is still listed; otherwise the last entry is
    // chosen.
    const QDate remembered = m_pDayFilter->currentDate();
    m_pDayFilter->clear();
    for (const QDate& day : days)
        m_pDayFilter->addDate(day);
    // today is always offered, with or without rows
    m_pDayFilter->addDate(today());
    if (!m_pDayFilter->selectDate(remembered) && m_pDayFilter->count() > 0)
        m_pDayFilter->setCurrentIndex(m_pDayFilter->count() - 1);
    connect(m_pDayFilter, &CComboDayFilter::selectedDayChanged, this, &CMinuteLogTab::onSelectedDayChanged);
    m_date = m_pDayFilter->currentDate();

    QTableView* pView = getTableView();
    // The index a few pixels inside the viewport's top-left corner gives the row to scroll back to
    // after the model is rebuilt.
    const QModelIndex top = pView->indexAt(QPoint(10, 2));
    const QScrollBar* pBar = pView->verticalScrollBar();
    // At the end means the scrollbar is at its maximum with rows present. In that case the view
    // follows new rows to the bottom.
    const bool bAtEnd = m_pModel->rowCount() > 0 && pBar->value() >= pBar->maximum();

    m_pDB->setupQueryModelForDay(*m_pModel, m_date, nSerialNr);
    fitColumns();
    // QSqlQueryModel fetches lazily; fetching everything makes the row count and the scroll range
    // cover the whole day.
    while (m_pModel->canFetchMore())
        m_pModel->fetchMore();
    CDBBase::reportReadFailure(m_pModel->query().lastError());
    if (bAtEnd)
        pView->scrollToBottom();
    else
        pView->scrollTo(m_pModel->index(top.row(), top.column()), QAbstractItemView::PositionAtTop);
}

void CMinuteLogTab::onSelectedDayChanged(QDate day)
{
    if (day == m_date)
        return;
    // An invalid day empties the table without changing m_date.
    if (!day.isValid())
    {
        m_pModel->clear();
        return;
    }
    m_date = day;
    reload();
    scrollToBottom();
}
