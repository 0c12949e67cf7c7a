// Vt7Cnv, the map conversion plug-in: application object and exports. It has
// no run verb: an import request creates the instance.
#include <cstdint>

#include "Vt7CnvInstance.h"
#include "sis/framework/plugin_app.h"

const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt7CnvInstance;
using vt7cnv::MapKind;

// No run, close or save verb: the frame texts are never shown.
// Vt7Cnv sends data only with the framework's codes: no list of its own.
sis::PluginApp<Inst> theApp("VT7CNV", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources), {});

}  // namespace

SIS_EXPORT_HANDSHAKE(theApp, VT7CNV100)

SIS_EXPORT_VERB(theApp, DEBCNVESS, Request, &Inst::Import, MapKind::Injection)
SIS_EXPORT_VERB(theApp, DEBCNVALL, Request, &Inst::Import, MapKind::Ignition)
SIS_EXPORT_VERB(theApp, DEBCNVINJ, Request, &Inst::Import, MapKind::InjectorsCorrection)
SIS_EXPORT_VERB(theApp, DEBCNVCBO, Request, &Inst::Import, MapKind::CoilLoad)
SIS_EXPORT_VERB(theApp, DEBCNVPHA, Request, &Inst::Import, MapKind::InjectionPhase)

SIS_EXPORT_VERB(theApp, FEMMORCNV, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRMORCNV, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTMORCNV, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, CONMORCNV, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, DECMORCNV, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, TIMMORCNV, Call, &Inst::OnNothing)
