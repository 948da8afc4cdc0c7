#pragma once

#include "HLProtocol.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

class CFanBase;
class CUpdateSequence;

// What the identification reports in the window's fields.
struct SIdentFields
{
    std::optional<QString> serialNr; // none: the field keeps the number of option sn
    QString board;
    QString bootloader;
    QString application;
    QString wifi;
};

// What the identification needs of its window.
class IIdentificationView
{
public:
    enum EBox
    {
        BOX_INFORMATION, // parented to the window
        BOX_WARNING,     // parented to the window
        BOX_CRITICAL     // without a parent
    };

    virtual ~IIdentificationView() = default;

    // Runs one transfer on the current unit object; port changes wait until it has ended.
    virtual bool transfer(const std::function<bool(CFanBase&)>& step) = 0;
    // The unit object's type as it reports it: 0 a tolVane100, else a tolVane plus.
    virtual int unitObjectType() const = 0;
    // A unit object of the other type in place of the current one, on its port.
    virtual void replaceUnit(bool bPlusUnit) = 0;
    virtual QString portName() const = 0;
    // The service panel for the unit identified, in place of the one shown.
    virtual void showPanel(bool bPlusUnit, UINT32 nSerialNr) = 0;
    virtual void showFields(const SIdentFields& fields) = 0;
    virtual void showDeIce(bool bOn) = 0;
    virtual void showText(const QString& strText) = 0;
    // A modal message box with one Ok button; returns once it is answered.
    virtual void showBox(EBox box, const QString& strTitle, const QString& strText) = 0;
};

// Asks the unit on the port who it is: chooses the unit object for its type, hands a valid record to
// the update sequence, and shows what the unit reports. A message box lets another unit come, which
// the window identifies within it: nothing after a box is then this identification's any more.
class CUnitIdentifier
{
    // The texts are the update window's.
    Q_DECLARE_TR_FUNCTIONS(CMainDialog)

public:
    static constexpr int ATTEMPTS = 3;

    // strSerialNumber: option sn, empty without.
    CUnitIdentifier(IIdentificationView& view, CUpdateSequence& sequence, const QString& strSerialNumber);

    // One identification; true when the unit answered with a valid record. bAtPlugIn: the unit was
    // found (the start, a plug-in) or the user asked, outside an update; only then is a number the
    // unit keeps against option sn said to be set.
    bool identifyOnce(bool bAtPlugIn);
    // Up to ATTEMPTS identifications; true at the first that succeeds.
    bool identify(bool bAtPlugIn);

private:
    void chooseUnitObject(bool bPlusUnit);
    SIdentFields fields(const SHLP_IdentData& ident) const;

    IIdentificationView& m_View;
    CUpdateSequence& m_Sequence;
    const QString m_strSerialNumber;
};
