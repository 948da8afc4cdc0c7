#pragma once

#include "UpdateDecision.h"

#include <QCoreApplication>
#include <QString>

class CFanBase;

// The de-icing of the outer wall, which the owner switches: persistent counters 39 and 40 of the
// unit hold its setting. The window asks the user and shows the outcome; this decides and writes.
class CDeIceSwitch
{
    // The texts are the update window's.
    Q_DECLARE_TR_FUNCTIONS(CMainDialog)

public:
    // What a click on the switch leads to.
    enum EClick
    {
        CLICK_NOT_AVAILABLE,    // the unit's firmware is too old: the click is undone
        CLICK_RESTART_REQUIRED, // the unit runs a bootloader: the click is undone
        CLICK_ASK               // the user is asked; Ok switches
    };
    enum EWrite
    {
        SWITCHED,
        UNCHANGED,   // nothing switched; the unit's setting is the one before
        NOT_RESTORED // the first counter was written, the second not, and the first could not go back
    };

    static EClick click(const SIdentification& identification);
    // The box a click shows first.
    static QString boxTitle(EClick click);
    static QString boxText(EClick click, const QString& strDevice);

    // Whether the unit's de-icing is on: counter 39 read, and 1 to 9.
    static bool isOn(CFanBase& unit);
    // Writes both counters for on or off. The first goes back should the second write fail: the unit
    // must not be left half-switched.
    static EWrite write(CFanBase& unit, bool bOn);
    static QString failureText(EWrite result, const QString& strDevice);
};
