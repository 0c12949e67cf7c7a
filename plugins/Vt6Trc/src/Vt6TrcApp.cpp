// Vt6Trc, the traction control permission plug-in: application object and exports.
#include "TrcModel.h"
#include "Vt6TrcInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// This function returns the resource data; theApp receives both the data and the function's
// address.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6TrcInstance;

// The item codes: the query keeps its integer (answered in place), the
// attach and detach hand theirs over.
constexpr sis::code::SentData kOwnCodes[] = {
    {trc::kQueryItem, sis::code::Sent::Kept},
    {trc::kDetachItem, sis::code::Sent::HandedOver},
    {trc::kAttachItem, sis::code::Sent::HandedOver},
};

// The application object named VT6TRC, which every export below is given, together with its frame
// texts and the codes above.
sis::PluginApp<Inst> theApp("VT6TRC", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6trc::res::kMajorError, vt6trc::res::kReportTitle}, kOwnCodes);

// Adapter for the value text export below: it ignores the second argument and formats only the raw
// value.
std::string SignedGain(int32_t raw, int32_t) { return trc::SignedGainText(raw); }

}  // namespace

// VALSETTRC and LIMSETTRC deliver the permission and command table changes, while TIMSETTRC,
// CONSETTRC and DECSETTRC share OnMachineEvent.
SIS_EXPORT_HANDSHAKE(theApp, VT6TRC100)

SIS_EXPORT_VERB(theApp, RUNSETTRC, Run)
SIS_EXPORT_VERB(theApp, CLSSETTRC, Close)
SIS_EXPORT_VERB(theApp, SAVSETTRC, Save)
SIS_EXPORT_VERB(theApp, VALSETTRC, Call, &Inst::OnPermissionChange)
SIS_EXPORT_VERB(theApp, LIMSETTRC, Call, &Inst::OnCommandChange)
SIS_EXPORT_VERB(theApp, DEBSETTRC, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETTRC, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETTRC, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETTRC, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, TIMSETTRC, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, CONSETTRC, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, DECSETTRC, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VALUE_TEXT_ARRAY(theApp, PISIG_2, &SignedGain)
