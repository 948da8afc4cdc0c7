/*
 * Decides what a click on the de-icing switch leads to, supplies the message-box texts for each
 * outcome, and reads and writes the unit's de-icing setting as two persistent counters. click()
 * comes first, and only CLICK_ASK leads on to write(). isOn() reads the first counter alone.
 * write() sets both counters in order and tries to put the first back when either write fails.
 * failureText() turns that outcome into a message.
 */
#include "DeIceSwitch.h"

#include "FanBase.h"

namespace
{
// Persistent counters that switch the de-icing, with their values for on and off.
constexpr auto DEICE_COUNTER_1 = CPersCounter_ReadOnly::CNT_DEICE_SWITCH_OFF_TEMP;
constexpr auto DEICE_COUNTER_2 = CPersCounter_ReadOnly::CNT_DEICE_MIN_EXHAUST_TEMP;
// Index 0 goes to DEICE_COUNTER_1 and index 1 to DEICE_COUNTER_2. The first counter's on value, 1,
// lies within FIRST_ON to LAST_ON and its off value, 22, lies outside, so isOn agrees with a
// successful write.
constexpr UINT32 DEICE_ON[2] = {1, 19};
constexpr UINT32 DEICE_OFF[2] = {22, 11};
// Values of the first counter that mean switched on.
constexpr UINT32 FIRST_ON = 1;
constexpr UINT32 LAST_ON = 9;
} // namespace

// Missing de-icing support is checked before a running bootloader, so a unit with both gets
// CLICK_NOT_AVAILABLE.
CDeIceSwitch::EClick CDeIceSwitch::click(const SIdentification& identification)
{
    if (!identification.needs.deIceAvailable)
        return CLICK_NOT_AVAILABLE;
    if (isBootloader(identification.running))
        return CLICK_RESTART_REQUIRED;
    return CLICK_ASK;
}

QString CDeIceSwitch::boxTitle(EClick click)
{
    switch (click)
    {
    case CLICK_NOT_AVAILABLE:
        return tr("Update of the Firmware Required");
    case CLICK_RESTART_REQUIRED:
        return tr("Restart Required");
    case CLICK_ASK:
        break;
    }
    // CLICK_ASK breaks out of the switch to reach this text.
    return tr("Please Note");
}

QString CDeIceSwitch::boxText(EClick click, const QString& strDevice)
{
    switch (click)
    {
    case CLICK_NOT_AVAILABLE:
        return tr("The firmware of the %1 needs to be updated for the deicing functionality").arg(strDevice);
    case CLICK_RESTART_REQUIRED:
        return tr("<p>The %1 is running the Bootloader. In order to change the deicing option, it needs to "
                  "be restarted as follows:</p><ol><li style=\"margin:0.4em 0;\">Disconnect the USB cable "
                  "to the %1.</li><li style=\"margin:0.4em 0;\">Switch off the %1 and wait until all LEDs "
                  "are completely dark.</li><li style=\"margin:0.4em 0;\">Switch on the %1 again.</li><li "
                  "style=\"margin:0.4em 0;\">Wait for at least 5 seconds.</li><li style=\"margin:0.4em "
                  "0;\">Re-connect the USB cable.</li></ol>")
            .arg(strDevice);
    case CLICK_ASK:
        break;
    }
    return tr("<ul><li style=\"margin:0.4em 0;\">You need the permission of the owner of the building in "
              "order<br/>to switch on or off the de-icing function.</li><li style=\"margin:0.4em 0;\">The "
              "de-icing function reduces the formation of ice on the<br/>outer wall which is caused by "
              "liquid condensate.</li><li style=\"margin:0.4em 0;\">The effect of the tolVane100 is reduced "
              "by the de-icing function<br/>at temperatures below 0°C.</li></ul>");
}

bool CDeIceSwitch::isOn(CFanBase& unit)
{
    UINT32 nValue = 0;
    // A failed read counts as off. For example, 0 or 10 reads as off and 5 as on.
    return unit.readWriteCounterValue(DEICE_COUNTER_1, &nValue, false) && nValue >= FIRST_ON &&
           nValue <= LAST_ON;
}

CDeIceSwitch::EWrite CDeIceSwitch::write(CFanBase& unit, bool bOn)
{
    const UINT32* pValues = bOn ? DEICE_ON : DEICE_OFF;
    UINT32 nBefore = 0, nFirst = pValues[0], nSecond = pValues[1];
    // The previous value is read first so that a failed switch can write it back. If this read
    // fails, nothing has been written yet and the result is UNCHANGED.
    if (!unit.readWriteCounterValue(DEICE_COUNTER_1, &nBefore, false))
        return UNCHANGED;
    // The && stops at the first failure, so the second counter is written only after the first
    // write is acknowledged.
    if (unit.readWriteCounterValue(DEICE_COUNTER_1, &nFirst, true) &&
        unit.readWriteCounterValue(DEICE_COUNTER_2, &nSecond, true))
        return SWITCHED;
    // Also after a failed first write: its acknowledgement may be all that was lost.
    return unit.readWriteCounterValue(DEICE_COUNTER_1, &nBefore, true) ? UNCHANGED : NOT_RESTORED;
}

// Only NOT_RESTORED gets the text asking to try again; any other value, SWITCHED included, gets
// the unchanged text.
QString CDeIceSwitch::failureText(EWrite result, const QString& strDevice)
{
    return (result == NOT_RESTORED ? tr("The deicing function of the %1 could not be switched, and its "
                                        "previous setting could not be restored.\nPlease try again.")
                                   : tr("The deicing function of the %1 could not be switched.\nIts "
                                        "setting is unchanged."))
        .arg(strDevice);
}
