/*
 * Drives the update of one unit. identified() turns each identification record into an
 * SIdentification holding the images the unit needs and any fault in the updater's own images,
 * then gives the port and running image to the write gate. run() repeats runPass(), which writes
 * in this order: serial number, Wi-Fi bridge, application, Wi-Fi module, bootloader. Every write
 * goes through write() or writeOn(), where the gate checks, inside the transfer, the
 * identification number and unit the update rests on. After each restart or swap a new
 * identification must show the same unit back, and unitUnknown() is called wherever that cannot be
 * told.
 */
#include "UpdateSequence.h"

#include "FanBase.h"
#include "flashimagelist.h"

namespace
{
// Gives the untranslated name for the image-fault text, which is translated where it is used with
// tr(). PT_WIFI_BRIDGE, and any value outside the listed enumerators, falls through to "WiFi
// bridge".
const char* imageName(CPartitionTable::EPartType type)
{
    switch (type)
    {
    case CPartitionTable::PT_BOOTLOADER_1:
        return QT_TRANSLATE_NOOP("CMainDialog", "bootloader 1");
    case CPartitionTable::PT_BOOTLOADER_2:
        return QT_TRANSLATE_NOOP("CMainDialog", "bootloader 2");
    case CPartitionTable::PT_APPLICATION:
        return QT_TRANSLATE_NOOP("CMainDialog", "application");
    case CPartitionTable::PT_WIFI_MODULE:
        return QT_TRANSLATE_NOOP("CMainDialog", "WiFi module");
    case CPartitionTable::PT_WIFI_BRIDGE:
        break;
    }
    return QT_TRANSLATE_NOOP("CMainDialog", "WiFi bridge");
}

// The bootloader a unit running `running` runs after a swap; none when it runs no bootloader.
ERunningImage otherBootloader(ERunningImage running)
{
    switch (running)
    {
    case RUNNING_BOOTLOADER_1:
        return RUNNING_BOOTLOADER_2;
    case RUNNING_BOOTLOADER_2:
        return RUNNING_BOOTLOADER_1;
    default:
        return RUNNING_NONE;
    }
}

// A null image, meaning none is shipped for the system, gives a default-constructed SVersion
// instead of dereferencing null.
SVersion versionOf(const CFlashImage* pImage)
{
    return pImage ? SVersion{pImage->m_MainVer, pImage->m_SubVer} : SVersion();
}
} // namespace

// The view is held by reference, so it must outlive the sequence. The options are copied into the
// const m_Options and never change afterwards.
CUpdateSequence::CUpdateSequence(IUpdateView& view, const SOptions& options)
    : m_View(view), m_Options(options)
{
}

void CUpdateSequence::forget()
{
    // Clears needs, serial number, versions and image fault together, so that nothing from the
    // last record leaks into the next unit.
    m_Ident = SIdentification();
    m_Gate.close();
}

void CUpdateSequence::unitUnknown()
{
    // Unlike forget(), this keeps needs, versions and serial number and clears only the running
    // image. The window maps RUNNING_NONE to ST_IDLE, and run() checks the running image before it
    // writes.
    m_Ident.running = RUNNING_NONE;
    m_Gate.close();
}

QString CUpdateSequence::failedText() const
{
    return tr("The update process failed. Please switch off your %1.\nThen switch in on again and retry the "
              "update.")
        .arg(m_View.deviceText());
}

void CUpdateSequence::identified(const SHLP_IdentData& ident, const QString& port)
{
    // Counted before anything else. rebootAndWait, swapShown and runPass compare this count with a
    // saved copy to see that a new identification arrived, even one whose content is unchanged.
    ++m_nIdentifications;
    SIdentification id;
    id.running = ERunningImage(ident.m_RunningPart);
    // A number that isSerialNumber rejects is stored as 0, and runPass then writes one from the
    // serial-number field.
    id.serialNr = CUpdateDecision::isSerialNumber(ident.m_SerialNr) ? ident.m_SerialNr : 0;
    id.plusUnit = ident.m_b70;
    id.bootloader = CUpdateDecision::bootloaderVersion(ident);
    id.application = CUpdateDecision::applicationVersion(ident);
    const CFlashImageList images;
    const auto system =
        CFlashImage::ESystem(id.plusUnit ? CFlashImage::SYS_TOLVANE_PLUS : CFlashImage::SYS_TOLVANE100);
    const SVersion boot1 = versionOf(images.findImage(CPartitionTable::PT_BOOTLOADER_1, system));
    const SVersion boot2 = versionOf(images.findImage(CPartitionTable::PT_BOOTLOADER_2, system));
    // Compares the two shipped bootloader images for this system. A mismatch becomes the image
    // fault below, unless a missing image has already set one.
    id.bootloadersOutOfSync = boot1.value() != boot2.value();
    // The bootloader version shipped is taken from bootloader 1. installBootloader copies it into
    // m_Written for the check after a restart.
    m_Shipped = {boot1, versionOf(images.findImage(CPartitionTable::PT_APPLICATION, system))};
    id.needs =
        CUpdateDecision::decide(ident, m_Shipped, m_Options.forceBootloader, m_Options.forceApplication);
    // The unit that first reports the bridge need is remembered. A later identification of that
    // same unit, for example after its restart, keeps the need even when decide() no longer
    // reports it.
    if (id.needs.wifiBridgeNeeded)
        m_BridgeUnit = SUpdatedUnit::of(id);
    else if (m_BridgeUnit && m_BridgeUnit->isShownBy(id))
        id.needs.wifiBridgeNeeded = true;

    // Both bootloaders and the application are always checked. The Wi-Fi images are checked only
    // when a non-plus unit needs them.
    QList<CPartitionTable::EPartType> wanted = {
        CPartitionTable::PT_BOOTLOADER_1, CPartitionTable::PT_BOOTLOADER_2, CPartitionTable::PT_APPLICATION};
    if (!id.plusUnit && id.needs.wifiModuleNeeded)
        wanted << CPartitionTable::PT_WIFI_MODULE;
    if (!id.plusUnit && id.needs.wifiBridgeNeeded)
        wanted << CPartitionTable::PT_WIFI_BRIDGE;
    // Each with the upload's own test, so that no image is found wanting after others were sent.
    for (CPartitionTable::EPartType type : wanted)
    {
        CFlashImageCatalogue::SImage image;
        // The first image that cannot be sent ends the check, and its name goes into the fault
        // text.
        if (!images.findSendableImage(type, system, image))
        {
            id.imageFault =
                tr("The %1 image of this updater is missing or damaged.\nThe %2 cannot be updated; "
                   "please install the updater again.")
                    .arg(tr(imageName(type)), m_View.deviceText());
            break;
        }
    }
    if (id.imageFault.isEmpty() && id.bootloadersOutOfSync)
        id.imageFault = tr("Images of Bootloader 1 and 2 have different versions.");
    // The record is stored before the gate hears of it, so the gate and m_Ident describe the same
    // identification once this returns.
    m_Ident = id;
    m_Gate.identified(port, id.running, id.plusUnit);
}

bool CUpdateSequence::run()
{
    // Nothing is sent to a unit that is not identified in a bootloader. The button is back while
    // the sequence waits for a restart; a press then starts nothing either.
    if (m_bRunning || !isBootloader(m_Ident.running))
        return false;
    // Set first: from here decision() and updatedUnit() return the saved m_nDecision and m_Unit,
    // not whatever is identified later.
    m_bRunning = true;
    m_nDecision = m_Gate.current();
    m_Unit = SUpdatedUnit::of(m_Ident);
    // Cleared so that rebootAndWait compares only against versions written in this run.
    m_Written = CUpdateDecision::SShipped();
    EPass pass;
    // Example with option ap and an old bootloader: the first pass writes the bootloader and
    // returns PASS_RESTART_PENDING after the unit came back, so a second pass runs on the new
    // identification. Without ap the first such result ends the run with false.
    do
        pass = runPass();
    while (pass == PASS_RESTART_PENDING && m_Options.automatic);
    m_bRunning = false;
    return pass == PASS_COMPLETE;
}

// Always returns false, so callers can return its result directly.
bool CUpdateSequence::failWith(const QString& strText)
{
    m_View.showText(strText);
    m_View.showFailure();
    return false;
}

CUpdateSequence::EPass CUpdateSequence::runPass()
{
    m_View.showState(ST_UPDATING);
    const QString strDevice = m_View.deviceText();
    // Keeps the step's text on show as the instruction while the window takes the state of the
    // current identification.
    const auto failed = [this]
    {
        m_View.showFailure();
        return PASS_FAILED;
    };
    // Nothing is sent when an image the unit needs is at fault.
    if (!m_Ident.imageFault.isEmpty())
    {
        failWith(m_Ident.imageFault);
        return PASS_FAILED;
    }
    // The serial number is written when the unit had no valid one, or on every run when option sn
    // gave one.
    if (m_Ident.serialNr == 0 || m_Options.serialNumberGiven)
    {
        m_View.showText(tr("Updating %1 serial number...").arg(strDevice));
        if (!writeSerialNumber())
            return failed();
    }
    // A restart below brings a new identification: the flags are read where they are used.
    const SUpdateNeeds& needs = m_Ident.needs;
    if (needs.notUpdatable)
    {
        m_View.showText(tr("Unable to update!"));
        return failed();
    }
    // The bridge goes first only when the module also needs updating and the bootloader is
    // current. installWifiBridge clears wifiModuleNeeded, so the module step below waits for the
    // identification after the restart.
    if (needs.wifiBridgeNeeded && !m_Ident.plusUnit && needs.wifiModuleNeeded && !needs.oldBootloader)
    {
        m_View.showText(tr("Updating %1 WiFi...").arg(strDevice));
        if (!installWifiBridge())
            return failed();
    }
    if (needs.applicationNeeded && !needs.oldBootloader)
    {
        m_View.showText(tr("Updating %1 application...").arg(strDevice));
        if (!installApplication())
            return failed();
    }
    // Every non-plus unit that still needs the bridge is restarted here, and the pass stops if it
    // does not come back as expected.
    if (needs.wifiBridgeNeeded && !m_Ident.plusUnit &&
        !rebootAndWait(
            tr("Please reboot the %1").arg(strDevice),
            tr("Please reboot %1.\nDo not close this Update-%1 application.\nDo not remove the USB "
               "cable.\nPlease wait until all LEDs are off before switching %1 on.\nAfter switching "
               "on again, please press the button \"Update Firmware\" again.")
                .arg(strDevice)))
        return PASS_FAILED;
    if (needs.wifiModuleNeeded && !needs.oldBootloader && !m_Ident.plusUnit)
    {
        m_View.showText(tr("Updating %1 WiFi...").arg(m_View.deviceText()));
        if (!installWifiModule())
            return failed();
    }
    // The identification after the swap shows the new bootloader: the restart it needs was decided
    // before.
    const bool bOldBootloader = needs.oldBootloader;
    if (needs.bootloaderNeeded && !installBootloader())
        return failed();
    if (bOldBootloader)
    {
        const QString strText =
            m_Ident.plusUnit
                ? tr("The %1 needs to reboot in order to continue the update process.\nPlease press and hold "
                     "the "
                     "button until all LEDs are on and \noff again.\nDo not remove the USB cable.\nDo not "
                     "close "
                     "this Update-%1 application.\nAfter the %1 is switched on again, please press the "
                     "button "
                     "\"Update Firmware\" again.")
                : tr("The %1 needs to reboot in order to continue the update process.\nPlease switch off the "
                     "%1 and wait until all LEDs are completely dark\nThen switch on the %1 again.\nDo not "
                     "remove the USB cable.\nDo not close this Update-%1 application.\nAfter the %1 is "
                     "switched on again, please press the button \"Update Firmware\" again.");
        const QString strTitle = tr("Please Reboot %1").arg(strDevice);
        // Unattended, the update goes on by itself once the unit is back with its new bootloader.
        if (m_Options.automatic)
            return rebootAndWait(strTitle, strText.arg(strDevice)) ? PASS_RESTART_PENDING : PASS_FAILED;
        // Saved before the modal box, so an identification that arrives while the box is up is
        // noticed.
        const int nIdentifications = m_nIdentifications;
        m_View.showRebootBox(strTitle, strText.arg(strDevice));
        // The unit identified while the box was up decides; until one is, what it runs is
        // unknown: no update is offered, and the restart instruction of the wait stays on show.
        if (m_nIdentifications != nIdentifications)
            m_View.showIdentifiedState();
        else
        {
            unitUnknown();
            m_View.showState(ST_REBOOT_WAIT);
            m_View.showFailure();
        }
        return PASS_RESTART_PENDING;
    }
    // In install mode the startup mode is set to 1 last. A refused or failed write leaves the
    // window idle.
    if (m_Options.installMode && !write([](CFanBase& unit) { return unit.setStartupMode(1); }))
    {
        m_View.showState(ST_IDLE);
        return PASS_FAILED;
    }
    m_View.showState(ST_SUCCESS);
    // The bridge need is dropped only after a complete pass. Until then it stays with m_BridgeUnit
    // across restarts.
    m_Ident.needs.wifiBridgeNeeded = false;
    m_BridgeUnit.reset();
    return PASS_COMPLETE;
}

bool CUpdateSequence::rebootAndWait(const QString& strTitle, const QString& strText)
{
    const QString strDevice = m_View.deviceText();
    // Taken before the wait, because identified() replaces m_Ident when the unit comes back.
    const UINT32 nSerialNr = m_Ident.serialNr;
    const SUpdatedUnit unit = updatedUnit();
    // The unit may be back while the box is still up.
    const int nIdentifications = m_nIdentifications;
    m_View.showState(ST_REBOOT_WAIT);
    m_View.showRebootBox(strTitle, strText);
    // Any new identification ends the wait. A timeout, or the window being closed, fails the step.
    if (!m_View.waitUntil([&] { return m_nIdentifications != nIdentifications; }))
    {
        m_View.showState(ST_IDLE);
        m_View.showText(
            tr("The %1 did not come back after the restart.\nPlease switch it off and on again and "
               "retry the update.")
                .arg(strDevice));
        return false;
    }
    // The unit saved before the restart must recognise the new record as itself, or nothing
    // further is written.
    if (!unit.isBackFromRestartAs(m_Ident))
        return failWith(
            tr("Another unit answered after the restart; nothing was written to it.\nPlease connect "
               "the %1 with serial number %2 again and retry the update.")
                .arg(strDevice)
                .arg(nSerialNr));
    if (!isBootloader(m_Ident.running))
        return failWith(
            tr("The %1 started its application after the restart, so the update could not go "
               "on.\nPlease switch it off, wait until all LEDs are off, switch it on again and retry "
               "the update.")
                .arg(strDevice));
    // Back with less than it was given, the unit did not take it.
    if (m_Ident.application.value() < m_Written.application.value() ||
        m_Ident.bootloader.value() < m_Written.bootloader.value())
    {
        unitUnknown();
        return failWith(failedText());
    }
    // From here the writes rest on this new identification and on the serial number it shows.
    restOnCurrentAndItsNumber();
    m_View.showState(ST_UPDATING);
    return true;
}

bool CUpdateSequence::writeOn(int nIdent, bool bUpdate, const std::function<bool(CFanBase&)>& step,
                              bool* pRefused)
{
    // Checked within the transfer: nothing can come between the check and the write.
    bool bRefused = false;
    const bool bWritten = m_View.transfer(
        [&](CFanBase& unit)
        {
            // With bUpdate the gate uses mayUpdate, which also requires a bootloader to be
            // running. Otherwise mayWrite is enough. A refusal skips `step` entirely.
            bRefused = !(bUpdate ? m_Gate.mayUpdate(unit, nIdent) : m_Gate.mayWrite(unit, nIdent));
            return !bRefused && step(unit);
        });
    *pRefused = bRefused;
    return bWritten;
}

bool CUpdateSequence::write(const std::function<bool(CFanBase&)>& step)
{
    bool bRefused = false;
    // The decision number is the one saved by run() while an update is running; for a single step
    // it is the gate's current one.
    const bool bWritten = writeOn(decision(), true, step, &bRefused);
    if (bRefused)
        m_View.showText(failedText());
    return bWritten;
}

bool CUpdateSequence::writeSerialNumber()
{
    bool bOk = false;
    // Read from the window's field, where a number given with option sn has been placed.
    const UINT32 nNumber = m_View.serialNumberText().toUInt(&bOk);
    if (!bOk || !CUpdateDecision::isSerialNumber(nNumber) ||
        !write([nNumber](CFanBase& unit) { return unit.setSerialNumber(nNumber); }))
    {
        m_View.showState(ST_IDLE);
        m_View.showText(tr("Unable to set Serial number."));
        return false;
    }
    // The remembered bridge unit learns the new number, so it is still recognised once it shows
    // that number.
    if (m_Ident.needs.wifiBridgeNeeded && m_BridgeUnit)
        m_BridgeUnit->written = nNumber;
    m_Unit.written = nNumber;
    m_Ident.serialNr = nNumber;
    m_View.showState(ST_SERIAL_WRITTEN);
    return true;
}

bool CUpdateSequence::uploadStep(CPartitionTable::EPartType type, bool bWait)
{
    m_View.showState(ST_UPDATING);
    m_View.showText(tr("Updating %1 ...").arg(m_View.deviceText()));
    // bWait is passed through to the upload. Only installWifiModule sets it.
    if (!write([&](CFanBase& unit)
               { return unit.uploadImage(m_Gate.system(), type, m_View.progressBar(), bWait); }))
        return false;
    m_View.showState(ST_SUCCESS);
    return true;
}

bool CUpdateSequence::installApplication()
{
    if (!uploadStep(CPartitionTable::PT_APPLICATION, false))
        return false;
    m_Ident.needs.applicationNeeded = false;
    // Recorded so that the identification after a restart can be checked against the version
    // written.
    m_Written.application = m_Shipped.application;
    return true;
}

bool CUpdateSequence::installWifiModule()
{
    // Only the Wi-Fi module's own upload pauses for the module to write its flash.
    if (!uploadStep(CPartitionTable::PT_WIFI_MODULE, true))
        return false;
    m_Ident.needs.wifiModuleNeeded = false;
    return true;
}

bool CUpdateSequence::installWifiBridge()
{
    if (!uploadStep(CPartitionTable::PT_WIFI_BRIDGE, false))
        return false;
    // The bridge makes way for the module image, written after the restart.
    m_Ident.needs.wifiModuleNeeded = false;
    return true;
}

bool CUpdateSequence::installBootloader()
{
    const QString strDevice = m_View.deviceText();
    m_View.showState(ST_UPDATING);
    m_View.showText(tr("Updating %1 bootloader...").arg(strDevice));
    // The bootloader the unit is not running is the one written, and the one it runs after the swap.
    const ERunningImage swapped = otherBootloader(m_Gate.running());
    if (swapped == RUNNING_NONE)
    {
        m_View.showState(ST_IDLE);
        m_View.showText(
            tr("The update process failed due to an unexpected software on the %1. Please switch off your "
               "%1.\nThen switch in on again and retry the update.")
                .arg(strDevice));
        return false;
    }
    const auto type =
        swapped == RUNNING_BOOTLOADER_1 ? CPartitionTable::PT_BOOTLOADER_1 : CPartitionTable::PT_BOOTLOADER_2;
    if (!write(
            [&](CFanBase& unit) {
                // One transfer does both the upload and the swap. Because of &&, the swap is not
                // sent when the upload fails.
                return unit.uploadImage(m_Gate.system(), type, m_View.progressBar(), false) &&
                       unit.swapBootloaders();
            }))
    {
        // The unit may now run either bootloader (a swap whose reply was lost) or wait in update
        // mode: nothing is written into it before it has been identified again.
        unitUnknown();
        m_View.showState(ST_IDLE);
        m_View.showText(failedText());
        return false;
    }
    // swapShown has already marked the unit unknown, and only a matching identification restores
    // it.
    if (!swapShown(swapped))
    {
        m_View.showText(failedText());
        return false;
    }
    // The bootloader is counted as written only after the same unit showed the expected bootloader
    // running.
    m_Written.bootloader = m_Shipped.bootloader;
    m_Ident.needs.bootloaderNeeded = false;
    m_View.showState(ST_SUCCESS);
    return true;
}

bool CUpdateSequence::swapBootloaders()
{
    // Only a unit known to run one bootloader can be swapped. This check writes nothing.
    const ERunningImage swapped = otherBootloader(m_Gate.running());
    if (swapped == RUNNING_NONE)
        return false;
    if (!write([](CFanBase& unit) { return unit.swapBootloaders(); }))
    {
        // A swap whose reply was lost may have happened all the same.
        unitUnknown();
        m_View.showFailure();
        return false;
    }
    const bool bShown = swapShown(swapped);
    // The window's state follows the new identification, whether or not it showed the expected
    // bootloader.
    m_View.showIdentifiedState();
    return bShown;
}

bool CUpdateSequence::swapShown(ERunningImage expected)
{
    // Captured before unitUnknown() and identify(), which replace m_Ident.
    const SUpdatedUnit unit = updatedUnit();
    const int nIdentifications = m_nIdentifications;
    // Cleared first: if identify() produces no record, the unit stays unknown and the gate closed.
    unitUnknown();
    m_View.identify();
    // An unchanged count means no record came back. The same unit must also report the expected
    // bootloader.
    if (m_nIdentifications == nIdentifications || !unit.isBackFromRestartAs(m_Ident) ||
        m_Ident.running != expected)
        return false;
    restOnCurrentAndItsNumber();
    return true;
}

void CUpdateSequence::restOnCurrentAndItsNumber()
{
    // Later writes rest on the gate's current identification number, and the unit is recognised by
    // the serial number it shows now.
    m_nDecision = m_Gate.current();
    m_Unit.shown = m_Ident.serialNr;
}
