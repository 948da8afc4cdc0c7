/*
 * Asks for the name of an export file in a save dialog that starts in a folder kept in the
 * application settings, and writes the chosen file's folder back under the same key. The dialog's
 * own overwrite confirmation is off, so the only question about an existing file is the one asked
 * after agreedFileAt has recorded what is at the chosen path.
 */
#include "ExportFileName.h"

#include "AppSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

QString rememberedFolder(const char* settingsKey)
{
    // A missing key, or a value that is not text, falls through to the documents folder.
    const QVariant folder = CAppSettings::open()->value(settingsKey);
    if (folder.isValid() && folder.canConvert<QString>())
        return folder.toString();
    // value(0) gives an empty string, not an error, when no documents location is known.
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

void rememberFolder(const char* settingsKey, const QString& strFileName)
{
    const QString folder = QFileInfo(strFileName).absolutePath();
    if (!folder.isEmpty())
        CAppSettings::open()->setValue(settingsKey, folder);
}

QString GetExportFileName(const QString& caption, const QStringList& nameFilters, const QString& fileName,
                          const QString& defaultSuffix, hostfiles::SFileIdentity& agreed)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, QString(), QString());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below asks it once
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog.selectNameFilter(nameFilters.first());
    dialog.setDirectory(rememberedFolder("FileExportDir"));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return QString();
    // The file asked about, before the question lets another be put in its place.
    agreed = agreedFileAt(chosen);
    // agreed keeps what agreedFileAt found even when the user then refuses and a null string is
    // returned.
    if (agreed.there &&
        QMessageBox::question(
            QApplication::activeWindow(), QCoreApplication::applicationName(),
            QCoreApplication::translate("main", "The file '%1' exists alrady. Do you want to overwrite it?")
                .arg(chosen),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return QString();
    // Reached only for an accepted name, so a cancelled or refused choice leaves the remembered
    // folder as it was.
    rememberFolder("FileExportDir", chosen);
    return chosen;
}
