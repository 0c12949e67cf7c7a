// Vt6Srn, the RPM sensors plug-in: application object and exports.
#include <cstdint>

#include "SrnModel.h"
#include "Vt6SrnInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// Returns the plug-in's own resource data; it is used twice below to set up the application
// object.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6SrnInstance;

// The application object for `CVt6SrnInstance` instances, given its name, its resources, the
// address of the resource function, and the string ids of the major error and report title texts.
sis::PluginApp<Inst> theApp("VT6SRN", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6srn::res::kMajorError, vt6srn::res::kReportTitle});

}  // namespace

// Each export ties a host verb to a framework kind and an instance method. The Begin verbs also
// carry the sensor word, 0xFFFF for the TDC (RPM) sensor and 0 for the camshaft sensor.
SIS_EXPORT_HANDSHAKE(theApp, VT6SRN100)

SIS_EXPORT_VERB(theApp, RUNSETSRN, Run)
SIS_EXPORT_VERB(theApp, CLSSETSRN, Close)
SIS_EXPORT_VERB(theApp, SAVSETSRN, Save)
SIS_EXPORT_VERB(theApp, VALSETSRN, Change, sis::ChangeKind::Table)
SIS_EXPORT_VERB(theApp, VLMSETSRN, Call, &Inst::OnFlywheelChanged)
SIS_EXPORT_VERB(theApp, CONSETSRN, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, DECSETSRN, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, TIMSETSRN, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, PMHTYPSRN, Begin, &Inst::OnBeginType, srn::kRpmSensor)
SIS_EXPORT_VERB(theApp, PHATYPSRN, Begin, &Inst::OnBeginType, srn::kCamSensor)
SIS_EXPORT_VERB(theApp, FEMTYPSRN, Call, &Inst::OnTypeFinished)
SIS_EXPORT_VERB(theApp, ERRTYPSRN, Call, &Inst::OnTypeError)
SIS_EXPORT_VERB(theApp, RSTTYPSRN, Call, &Inst::OnTypeReset)
SIS_EXPORT_VERB(theApp, PMHANGSRN, Begin, &Inst::OnBeginAngle, srn::kRpmSensor)
SIS_EXPORT_VERB(theApp, PHAANGSRN, Begin, &Inst::OnBeginAngle, srn::kCamSensor)
SIS_EXPORT_VERB(theApp, FEMANGSRN, Call, &Inst::OnAngleFinished)
SIS_EXPORT_VERB(theApp, ERRANGSRN, Call, &Inst::OnAngleError)
SIS_EXPORT_VERB(theApp, RSTANGSRN, Call, &Inst::OnAngleReset)
