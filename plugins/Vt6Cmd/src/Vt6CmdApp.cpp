// Vt6Cmd, the auxiliary outputs plug-in: application object and exports.
#include <cstdint>

#include "Vt6CmdInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"
#include "sis/platform/export.h"

// The plug-in's own resource data; both the result of this function and the function's address are
// passed to the application object below.
const SisResourceData* SisOwnResources();

namespace {

// Vt6Cmd sends data only with the framework's codes: no list of its own.
sis::PluginApp<CVt6CmdInstance> theApp("VT6CMD", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                                       sis::FrameTexts{vt6cmd::res::kMajorError, vt6cmd::res::kReportTitle});

}  // namespace

// Exports the handshake that ties the host to theApp under the identifier VT6CMD100.
SIS_EXPORT_HANDSHAKE(theApp, VT6CMD100)

SIS_EXPORT_VERB(theApp, RUNSETCMD, Run)
SIS_EXPORT_VERB(theApp, CLSSETCMD, Close)
SIS_EXPORT_VERB(theApp, SAVSETCMD, Save)
SIS_EXPORT_VERB(theApp, VALSETCMD, Change, sis::ChangeKind::Value)
SIS_EXPORT_VERB(theApp, MAPSETCMD, Change, sis::ChangeKind::Map)
SIS_EXPORT_VERB(theApp, SENSETCMD, Change, sis::ChangeKind::Table)
SIS_EXPORT_VERB(theApp, CONSETCMD, Call, &CVt6CmdInstance::OnConnect)
SIS_EXPORT_VERB(theApp, DECSETCMD, Call, &CVt6CmdInstance::OnNothing)
SIS_EXPORT_VERB(theApp, TIMSETCMD, Call, &CVt6CmdInstance::OnNothing)
SIS_EXPORT_VERB(theApp, DEBSETCMD, Begin, &CVt6CmdInstance::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETCMD, Call, &CVt6CmdInstance::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETCMD, Call, &CVt6CmdInstance::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETCMD, Call, &CVt6CmdInstance::OnReset)
SIS_EXPORT_VERB(theApp, AUXSETCMD, Begin, &CVt6CmdInstance::OnStandardBegin)
SIS_EXPORT_VERB(theApp, NORSETCMD, Begin, &CVt6CmdInstance::OnNormaliseBegin)

SIS_EXPORT_TEXT(theApp, VALAUXCMD, &CVt6CmdInstance::AuxValueText)
SIS_EXPORT_TEXT(theApp, VARAUXCMD, &CVt6CmdInstance::AuxVariableText)
SIS_EXPORT_TEXT(theApp, EL0RCOCMD, &CVt6CmdInstance::MotorRegulationText)
SIS_EXPORT_TEXT(theApp, EL0PIDCMD, &CVt6CmdInstance::MotorPidText)
