#include "UnitIdentifier.h"

#include "DeIceSwitch.h"
#include "FanBase.h"
#include "UpdateSequence.h"

CUnitIdentifier::CUnitIdentifier(IIdentificationView& view, CUpdateSequence& sequence,
                                 const QString& strSerialNumber)
    : m_View(view), m_Sequence(sequence), m_strSerialNumber(strSerialNumber)
{
}

bool CUnitIdentifier::identify(bool bAtPlugIn)
{
    for (int i = 0; i < ATTEMPTS; ++i)
        if (identifyOnce(bAtPlugIn))
            return true;
    return false;
}

void CUnitIdentifier::chooseUnitObject(bool bPlusUnit)
{
    if (bPlusUnit != (m_View.unitObjectType() != 0))
        m_View.replaceUnit(bPlusUnit);
}

SIdentFields CUnitIdentifier::fields(const SHLP_IdentData& ident) const
{
    SIdentFields fields;
    // A number the field cannot hold (erased flash reads 4294967295) counts as none: the user
    // types one, and it is written before any image.
    if (m_strSerialNumber.isEmpty())
        fields.serialNr =
            CUpdateDecision::isSerialNumber(ident.m_SerialNr) ? QString::number(ident.m_SerialNr) : QString();
    fields.board = QString::number(ident.m_HWVersion);
    fields.bootloader = CUpdateDecision::bootloaderText(ident);
    fields.application = CUpdateDecision::applicationVersion(ident).text();
    fields.wifi = CUpdateDecision::wifiVersion(ident).text();
    return fields;
}

bool CUnitIdentifier::identifyOnce(bool bAtPlugIn)
{
    // Nothing of an earlier identification may decide about whatever answers now.
    m_Sequence.forget();
    SHLP_IdentData ident;
    // The window is repainted between the attempts.
    if (!m_View.transfer([&ident](CFanBase& unit) { return unit.getIdentData(ident); }))
        return false;

    chooseUnitObject(ident.m_b70);
    const bool bValid = ident.m_RunningPart <= RUNNING_APPLICATION;
    if (bValid)
        m_Sequence.identified(ident, m_View.portName());
    // The window shows this identification before any message box.
    CWriteGate& gate = m_Sequence.writeGate();
    const int nIdent = gate.current();
    const auto superseded = [&gate, nIdent] { return gate.current() != nIdent; };
    m_View.showPanel(ident.m_b70, ident.m_SerialNr);
    m_View.showFields(fields(ident));
    if (!bValid)
        m_View.showText(tr("- Communication failed (corrupted sender address) - "));
    // The switch shows this unit's setting, also when it has none.
    const SIdentification& identification = m_Sequence.identification();
    m_View.showDeIce(identification.needs.deIceAvailable && m_View.transfer(&CDeIceSwitch::isOn));

    if (bAtPlugIn && !m_strSerialNumber.isEmpty() && CUpdateDecision::isSerialNumber(ident.m_SerialNr) &&
        ident.m_SerialNr != m_strSerialNumber.toUInt())
        m_View.showBox(IIdentificationView::BOX_INFORMATION, tr("Seriennummer bereits gesetzt"),
                       tr("Die Seriennummer ist bereits gesetzt und kann nicht verändert werden!"));
    // A newer identification, or none, decides from here on.
    if (superseded())
        return true;
    if (!bValid)
        return false;
    if (identification.bootloadersOutOfSync)
        m_View.showBox(IIdentificationView::BOX_WARNING, QStringLiteral("Bootloaders out of sync"),
                       tr("Images of Bootloader 1 and 2 have different versions."));
    if (!superseded() && identification.needs.notUpdatable)
        m_View.showBox(IIdentificationView::BOX_CRITICAL, tr("Update not Possible"),
                       tr("It is not possible to update this device.\nThe device runs version 1.x and is "
                          "therefore too old."));
    return true;
}
