// The main window's commands: log retrieval and its progress, delete, about, export, import.
#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "AboutDialog.h"
#include "DBImportData.h"
#include "DeleteDlg.h"
#include "DescriptorWriter.h"
#include "ExportFile.h"
#include "ExportFileName.h"
#include "ImportProgressDialog.h"
#include "LogExport.h"
#include "MinuteLogDB.h"
#include "MinuteLogTab.h"
#include "SecLogDB.h"
#include "SecLogDB70.h"
#include "SecLogTab.h"
#include "ServiceTab.h"
#include "TextTable.h"
#include "VokDelimTextModel.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQueryModel>

namespace
{
// Codec name, field separator and quote character of the service-page CSV written by
// writeServiceTab.
const char* const CSV_CODEC = "ISO 8859-1";
const QChar CSV_SEPARATOR(';');
const QChar CSV_QUOTE('"');

// Yes/No question of a fixed size with the texts of the text table on its buttons.
bool askYesNo(QWidget* parent, const QString& title, const QString& text,
              QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Qt's own labels on the standard buttons are replaced with the text table's entries. The
    // result below still compares the standard button, so the relabelling does not change which
    // answer counts as Yes.
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(GetText(TXT_YES)));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(GetText(TXT_NO)));
    box.setDefaultButton(defaultButton);
    // Any outcome but Yes, including closing the box, yields false.
    return box.exec() == QMessageBox::Yes;
}

// Shared by the export file name prompt and the import dialog, so both offer the same two filters
// in the same order.
QStringList csvNameFilters()
{
    return {CMainWindow::tr("Text files for Excel (*.csv)"), CMainWindow::tr("Any files (*.*)")};
}

// The reason goes on a second line under the file name. Unlike the other boxes here, this one gets
// no parent widget.
void warnUnableToOpen(const QString& strFileName, const QString& strReason)
{
    QMessageBox::warning(nullptr, QCoreApplication::applicationName(),
                         CMainWindow::tr("Unable to open file '%1'.\n%2").arg(strFileName, strReason),
                         QMessageBox::Ok);
}

// Takes the name and Qt's last error text from a file whose open failed.
void warnUnableToOpen(const QFileDevice& file)
{
    warnUnableToOpen(file.fileName(), file.errorString());
}
} // namespace

void CMainWindow::onRetrieveSecLog()
{
    CTabBase* pTab = getCurrentTab();
    auto* pSecLogTab = dynamic_cast<CSecLogTab*>(pTab);
    // Compared as CTabBase pointers because the service page is not a CSecLogTab. A null current
    // tab matches neither case and gets the explanation.
    const bool bService = pTab && pTab == static_cast<CTabBase*>(m_pServiceTab);
    const QString appName = QCoreApplication::applicationName();
    if (!pSecLogTab && !bService)
    {
        QMessageBox::information(this, appName,
                                 tr("This function is only available for the tab pages %1, %2, %3 and %4. ")
                                     .arg(m_pSecLogTabQuarterHour->getTitle(), m_pSecLogTabDay->getTitle(),
                                          m_pSecLogTabMonth->getTitle(), m_pServiceTab->getTitle()),
                                 QMessageBox::Ok);
        return;
    }
    // The unit asked about; the question's wait lets another come on the port.
    const qint64 nSerialNr = m_bRozirared ? qint64(m_nConnectedSerialNr) : CMainObject::SERIAL_NR_UNKNOWN;
    // The unit type is captured together with the serial number, before the question, so both
    // describe the same unit.
    const bool b70 = m_bConnected70;
    if (!askYesNo(this, appName, tr("Retrieve data of '%1' from the tolVane device?").arg(pTab->getTitle()),
                  QMessageBox::Yes))
        return;
    // The service page is refreshed by its own signal; no retrieval is queued on the main object.
    if (bService)
    {
        emit m_pServiceTab->updateCounters();
        return;
    }
    pSecLogTab->reload();
    // Called by name through the meta-object system, so retrieveSecLog must be invokable and
    // CLogging::EMaxTimeSpan a registered metatype. With AutoConnection the call is queued when
    // m_mainObject lives in another thread, and this returns before the retrieval runs.
    QMetaObject::invokeMethod(
        m_mainObject, "retrieveSecLog", Qt::AutoConnection,
        Q_ARG(CLogging::EMaxTimeSpan, CLogging::EMaxTimeSpan(pSecLogTab->getTimeSpan())),
        Q_ARG(qint64, nSerialNr), Q_ARG(bool, b70));
}

void CMainWindow::onSecLogRetrievalProcess(int nPercentage, CLogging::EMaxTimeSpan secLogType)
{
    CSecLogTab* pTab = secLogTabOf(secLogType);
    // Non-negative values are percentages; any negative value ends the retrieval. The bar then
    // hides and the page reloads below, but only the two known negative codes add a message.
    m_bRetrieving = nPercentage >= 0;
    ui->progressSecLog->setValue(nPercentage);
    // %p is QProgressBar's percentage placeholder and is left in the format after arg fills %1.
    // For a page titled T at 37 the bar reads 'T 37%'.
    ui->progressSecLog->setFormat(tr("%1 %p%").arg(pTab->getTitle()));
    ui->progressSecLog->setVisible(m_bRetrieving);
    updateEnableStateToolbarControls();
    if (nPercentage >= 0)
        return;
    pTab->reload();
    if (nPercentage == CMainObject::PROGRESS_NOTHING_STORED)
        QMessageBox::information(
            this, QCoreApplication::applicationName(),
            tr("There are currently no '%1' records stored on the tolVane device.").arg(pTab->getTitle()),
            QMessageBox::Ok);
    else if (nPercentage == CMainObject::PROGRESS_COMMUNICATION_ERROR)
        QMessageBox::information(
            this, QCoreApplication::applicationName(),
            tr("Communication error while retrieving '%1' records from the tolVane device.")
                .arg(pTab->getTitle()),
            QMessageBox::Ok);
}

void CMainWindow::onSecLogStoreFailure(CLogging::EMaxTimeSpan secLogType, int nStored, int nEntries)
{
    // Reports a partial store, e.g. 120 of 500 entries; nothing here retries or undoes it.
    QMessageBox::warning(this, QCoreApplication::applicationName(),
                         tr("Unable to store the '%1' records retrieved from the tolVane device in the "
                            "database: %2 of %3 entries were stored.")
                             .arg(secLogTabOf(secLogType)->getTitle())
                             .arg(nStored)
                             .arg(nEntries),
                         QMessageBox::Ok);
}

void CMainWindow::onDelete()
{
    bool b70 = false;
    // The selector fills b70 alongside the number, and b70 picks which pair of tables a
    // selected-unit delete touches.
    const qint64 nSelected = ui->m_pComboSerialNr->getCurrentSerialNr(&b70);
    CDeleteDlg dialog(this, nSelected);
    const int nResult = dialog.exec();
    QString strQuestion;
    // Stays ALL_SERIAL_NUMBERS for the delete-everything choice; only the selected branch narrows
    // it.
    qint64 nSerialNr = CDBBase::ALL_SERIAL_NUMBERS;
    QList<CDBBase*> tables;
    if (nResult == CDeleteDlg::RESULT_SELECTED)
    {
        // The selector tells a tolVane 100 from a tolVane plus of the same number: only the
        // selected unit's rows go, those of its type's tables.
        nSerialNr = nSelected;
        const QString strUnit = b70 ? QStringLiteral("tolVane plus") : QStringLiteral("tolVane 100");
        // A number of zero or less is worded as a unit without a serial number. For example, 0
        // with b70 false asks 'Delete all data of the tolVane 100 without a serial number?'.
        strQuestion =
            nSerialNr <= 0
                ? tr("Delete all data of the %1 without a serial number?").arg(strUnit)
                : tr("Delete all data of the %1 with serial number %2?").arg(strUnit).arg(nSerialNr);
        tables = b70 ? QList<CDBBase*>{m_pMinuteLogDB70, m_pSecLogDB70}
                     : QList<CDBBase*>{m_pMinuteLogDB, m_pSecLogDB};
    }
    else if (nResult == CDeleteDlg::RESULT_ALL)
    {
        strQuestion = tr("Delete all data?");
        // Both unit types' minute and second tables, with no serial number filter.
        tables = {m_pMinuteLogDB70, m_pMinuteLogDB, m_pSecLogDB, m_pSecLogDB70};
    }
    else
    {
        return;
    }
    // No is the default button, so pressing Enter does not confirm a deletion.
    if (!askYesNo(this, "tolVane-Vozudoz", strQuestion, QMessageBox::No))
        return;
    CDBBase::deleteRecords(nSerialNr, tables);
    reloadViews(true);
}

void CMainWindow::onAbout()
{
    CAboutDialog dialog(this);
    dialog.exec();
}

bool CMainWindow::writeServiceTab(QIODevice* pDevice, const QStringList& names, const QList<quint32>& values)
{
    // Rows beyond the shorter list are dropped: 5 names and 4 values give 4 rows.
    const int nRows = qMin(names.size(), values.size());
    CVokDelimTextModel model;
    model.insertColumns(0, 2);
    model.insertRows(0, nRows);
    model.setHeaderData(0, Qt::Horizontal, "Parameter", Qt::EditRole);
    model.setHeaderData(1, Qt::Horizontal, "Value", Qt::EditRole);
    for (int i = 0; i < nRows; ++i)
    {
        model.setCellData(i, 0, names.at(i));
        model.setCellData(i, 1, QString::number(values.at(i)));
    }
    // Returns save's result so that onExport reports a failed write just like a failed commit.
    return model.save(pDevice, true, CSV_SEPARATOR, CSV_QUOTE, CSV_CODEC);
}

void CMainWindow::onExport()
{
    CTabBase* pTab = getCurrentTab();
    // Same page test as onRetrieveSecLog, but any log page qualifies here, the minute page
    // included.
    const bool bService = pTab && pTab == static_cast<CTabBase*>(m_pServiceTab);
    if (!dynamic_cast<CLogTabBase*>(pTab) && !bService)
    {
        QMessageBox::information(
            this, QCoreApplication::applicationName(),
            tr("This function is only available for the tab pages %1, %2, %3, %4 and %5. ")
                .arg(m_pMinuteLogTab->getTitle(), m_pSecLogTabQuarterHour->getTitle(),
                     m_pSecLogTabDay->getTitle(), m_pSecLogTabMonth->getTitle(), m_pServiceTab->getTitle()),
            QMessageBox::Ok);
        return;
    }
    // What is shown now: while the file is chosen another unit may come on the port, and the
    // selector and the pages follow it.
    QStringList names;
    QList<quint32> values;
    QSqlQueryModel view;
    if (bService)
    {
        m_pServiceTab->getContent(names, values);
    }
    else
    {
        SWaitCursor wait;
        // A failed query setup ends the export before any file name is asked for. The wait cursor
        // ends with this block.
        if (!pTab->setupQueryModel(&view, ui->m_pComboSerialNr->getCurrentSerialNr()))
            return;
    }
    // For the service page the view was never set up, so logExport is built from an empty model
    // and is not used below.
    const CLogExport logExport(view);
    view.clear();
    // A slash in the title would act as a directory separator in the proposed name, so 'A/B' is
    // proposed as 'A-B'.
    const QString strProposed = pTab->getTitle().replace('/', '-');
    // Filled by GetExportFileName and handed on to commit below.
    hostfiles::SFileIdentity agreed;
    const QString strFileName = GetExportFileName(tr("File name for exporting '%1'").arg(strProposed),
                                                  csvNameFilters(), strProposed, "csv", agreed);
    // An empty name ends the export before any file is opened.
    if (strFileName.isEmpty())
        return;

    SWaitCursor wait;
    // Only commit keeps what was written; each return before it leaves the file uncommitted.
    CExportFile file(strFileName);
    QString strReason;
    if (!file.open(strReason))
    {
        warnUnableToOpen(strFileName, strReason);
        return;
    }
    // Both export paths write through this device over the opened file's handle.
    CDescriptorWriter writer(file.handle());
    bool bWritten = false;
    if (bService)
    {
        bWritten = writeServiceTab(&writer, names, values);
    }
    else
    {
        // The range is rowCount clamped at zero, so a negative count gives an empty range.
        QProgressDialog progress(tr("Exporting '%1'...").arg(pTab->getTitle()), tr("Cancel"), 0,
                                 qMax(logExport.rowCount(), 0), this);
        progress.setWindowModality(Qt::WindowModal);
        // Window-modal with no minimum duration, so the dialog appears at once. Its setValue
        // processes events, which is how a press on Cancel is seen during the write.
        progress.setMinimumDuration(0);
        // The callback gets the rows written so far. Returning false once Cancel is pressed stops
        // the write.
        bWritten = logExport.write(&writer,
                                   [&progress](int nRows)
                                   {
                                       progress.setValue(nRows);
                                       return !progress.wasCanceled();
                                   });
        if (progress.wasCanceled())
            return; // the unfinished file is dropped
        // Hides the dialog before a possible warning below.
        progress.reset();
    }
    // A file cut short (a full disk) must not pass for a complete export.
    strReason = writer.errorString();
    // commit runs only after a successful write and is handed strReason as well.
    if (!bWritten || !file.commit(agreed, strReason))
    {
        QMessageBox::warning(nullptr, QCoreApplication::applicationName(),
                             tr("Unable to write file '%1'.\n%2").arg(file.fileName(), strReason),
                             QMessageBox::Ok);
    }
}

void CMainWindow::onImport()
{
    QFileDialog dialog(this, tr("File name to import"), QString(), QString());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(csvNameFilters());
    dialog.setDefaultSuffix("csv");
    // Starts in the folder of the last import.
    dialog.setDirectory(rememberedFolder("FileImportDir"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString strFileName = dialog.selectedFiles().first();
    // The folder is remembered before the file is opened, so the next import starts there even if
    // this one fails.
    rememberFolder("FileImportDir", strFileName);

    // Created before the file checks, and reset on each early return so the window-modal dialog
    // does not stay up behind the warning.
    CImportProgressDialog progress(this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setLabelText(tr("Reading CSV file '%1'...").arg(QFileInfo(strFileName).fileName()));

    // A pipe would block the open until someone writes, a device might never end: only a regular
    // file is read, and that is asked before the open.
    const QFileInfo info(strFileName);
    // A path that does not exist passes this check and fails at the open below.
    if (info.exists() && !info.isFile())
    {
        progress.reset();
        warnUnableToOpen(strFileName, tr("Not a regular file."));
        return;
    }
    QFile file(strFileName);
    if (!file.open(QIODevice::ReadOnly))
    {
        progress.reset();
        warnUnableToOpen(file);
        return;
    }
    CDBImportData importer;
    // Reads the opened file and drives the progress dialog, which is created and configured above.
    importer.importData(&file, &progress);
    // minute rows that met the import's lock need not wait for the next poll
    m_pMinuteLogTab->writePendingRows();
    reloadViews(true);
}

void CMainWindow::writePendingMinuteRows()
{
    // True when no row is left waiting. Otherwise the rows still waiting are counted in the
    // warning, e.g. '3 minute rows could not be written…'.
    if (m_pMinuteLogTab->writePendingRows())
        return;
    QMessageBox::warning(this, "tolVane-Vozudoz",
                         tr("%1 minute rows could not be written to the database and are lost.")
                             .arg(m_pMinuteLogTab->pendingRows()));
}
