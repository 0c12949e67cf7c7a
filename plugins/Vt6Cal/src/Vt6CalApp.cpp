// Vt6Cal, the potentiometer calibrations and tick-over tuning plug-in:
// application object and exports.
#include <cstdint>

#include "Vt6CalInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// Declared here because theApp uses both its result and its address.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6CalInstance;
using Kind = CalExchanges::Kind;

// The one application object. Its template argument makes every verb below reach a
// CVt6CalInstance, and FrameTexts supplies the string numbers of the major-error and report-title
// texts.
sis::PluginApp<Inst> theApp("VT6CAL", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6cal::res::kMajorError, vt6cal::res::kReportTitle});

}  // namespace

// In the verb table below, the change, connection and timer verbs are each routed as Call to one
// instance method. The DEB verbs go through Begin, with RAC and RAP sharing OnBeginTickOver. Each
// FEM, ERR, RST and measurement method serves all kinds and receives the Kind as an extra
// argument. PACSETPDB and THRSETPDB both reach OnMeasured for kPdb and differ only in the final
// flag.
SIS_EXPORT_HANDSHAKE(theApp, VT6CAL100)

SIS_EXPORT_VERB(theApp, RUNSETCAL, Run)
SIS_EXPORT_VERB(theApp, CLSSETCAL, Close)
SIS_EXPORT_VERB(theApp, SAVSETCAL, Save)
SIS_EXPORT_VERB(theApp, VALSETCAL, Call, &Inst::OnTableChanged)
SIS_EXPORT_VERB(theApp, SENSETCAL, Call, &Inst::OnSensorsChanged)
SIS_EXPORT_VERB(theApp, CMDSETCAL, Call, &Inst::OnCommandsChanged)
SIS_EXPORT_VERB(theApp, CONSETCAL, Call, &Inst::OnConnect)
SIS_EXPORT_VERB(theApp, DECSETCAL, Call, &Inst::OnDisconnect)
SIS_EXPORT_VERB(theApp, TIMSETCAL, Call, &Inst::OnTimer)

SIS_EXPORT_VERB(theApp, DEBSETPAP, Begin, &Inst::OnBeginThrottle)
SIS_EXPORT_VERB(theApp, DEBSETPED, Begin, &Inst::OnBeginPedal)
SIS_EXPORT_VERB(theApp, DEBSETPDB, Begin, &Inst::OnBeginBoth)
SIS_EXPORT_VERB(theApp, DEBSETRAC, Begin, &Inst::OnBeginTickOver, Kind::kRac)
SIS_EXPORT_VERB(theApp, DEBSETRAP, Begin, &Inst::OnBeginTickOver, Kind::kRap)

SIS_EXPORT_VERB(theApp, FEMSETPAP, Call, &Inst::OnPartFinished, Kind::kPap)
SIS_EXPORT_VERB(theApp, FEMSETPED, Call, &Inst::OnPartFinished, Kind::kPed)
SIS_EXPORT_VERB(theApp, FEMSETPDB, Call, &Inst::OnPartFinished, Kind::kPdb)
SIS_EXPORT_VERB(theApp, FEMSETRAC, Call, &Inst::OnPartFinished, Kind::kRac)
SIS_EXPORT_VERB(theApp, FEMSETRAP, Call, &Inst::OnPartFinished, Kind::kRap)

SIS_EXPORT_VERB(theApp, ERRSETPAP, Call, &Inst::OnTransmissionError, Kind::kPap)
SIS_EXPORT_VERB(theApp, ERRSETPED, Call, &Inst::OnTransmissionError, Kind::kPed)
SIS_EXPORT_VERB(theApp, ERRSETPDB, Call, &Inst::OnTransmissionError, Kind::kPdb)
SIS_EXPORT_VERB(theApp, ERRSETRAC, Call, &Inst::OnTransmissionError, Kind::kRac)
SIS_EXPORT_VERB(theApp, ERRSETRAP, Call, &Inst::OnTransmissionError, Kind::kRap)

SIS_EXPORT_VERB(theApp, RSTSETPAP, Call, &Inst::OnReset, Kind::kPap)
SIS_EXPORT_VERB(theApp, RSTSETPED, Call, &Inst::OnReset, Kind::kPed)
SIS_EXPORT_VERB(theApp, RSTSETPDB, Call, &Inst::OnReset, Kind::kPdb)
SIS_EXPORT_VERB(theApp, RSTSETRAC, Call, &Inst::OnReset, Kind::kRac)
SIS_EXPORT_VERB(theApp, RSTSETRAP, Call, &Inst::OnReset, Kind::kRap)

SIS_EXPORT_VERB(theApp, VALSETPAP, Call, &Inst::OnMeasured, Kind::kPap, false)
SIS_EXPORT_VERB(theApp, VALSETPED, Call, &Inst::OnMeasured, Kind::kPed, false)
SIS_EXPORT_VERB(theApp, PACSETPDB, Call, &Inst::OnMeasured, Kind::kPdb, false)
SIS_EXPORT_VERB(theApp, THRSETPDB, Call, &Inst::OnMeasured, Kind::kPdb, true)
SIS_EXPORT_VERB(theApp, VALSETRAC, Call, &Inst::OnMeasured, Kind::kRac, false)
SIS_EXPORT_VERB(theApp, VALSETRAP, Call, &Inst::OnMeasured, Kind::kRap, false)
