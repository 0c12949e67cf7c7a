/*
 * Builds the Trimset the Vt6Disp tests start from and counts value writes in a session.
 * DispTrimset declares the coil variables, the engine flag word, the five regulation flag words
 * with their texts, the two display actions and the plug-in's verbs and watch lists. A test may
 * change the returned builder before loading it. Writes counts host calls with code kWriteValue
 * that name one variable, starting from a call index such as one taken with CallsSoFar.
 */
#include "disp_fixture.h"

#include "sis/abi/host_codes.h"

namespace disptest {

TrimsetBuilder DispTrimset() {
  TrimsetBuilder b(8);
  b.Constant("VALUSER_LSTSEL", 1);
  b.Value("ENGINE_RPMMES_0", 1000);
  b.Value("ANG_DWELL_0", 0x2000);
  b.Value("TIM_DWELL_0", 0);
  b.Value("FLAG_RPMMES_0", 0);
  b.Text("ETAT_REGIME");
  b.Text("ETAT_MOTEUR");
  for (const char* flags : {"FLAG_ETARGL_0", "FLAG_PRTTRQ_0", "FLAG_PRTSTP_0", "FLAG_MEMTRQ_0", "FLAG_MEMSTP_0"})
    b.Value(flags, 0);
  for (const char* text : {"ETAT_REGUL", "ETAT_PRTTRQ", "ETAT_PRTSTP", "ETAT_MPRTRQ", "ETAT_MPRSTP"}) b.Text(text);
  b.Action(kEngineAction, "FLAG_RPMMES_0", "Vt6Disp").Verbs("DEBENGSTA", "", "", "RSTENGSTA");
  b.Action(kRegulationAction, "FLAG_ETARGL_0", "Vt6Disp").Verbs("DEBRGLSTA", "", "", "RSTRGLSTA");
  b.Plugin("Vt6Disp")
      .Verb("RUN", "RUNTIMBOB")
      .Verb("CLS", "CLSTIMBOB")
      .Verb("SAV", "")
      .Opens(kTable)
      .Watches("REGTIMBOB", {"ENGINE_RPMMES_0"})
      .Watches("ANGTIMBOB", {"ANG_DWELL_0"})
      .Watches("VALENGSTA", {"FLAG_RPMMES_0"})
      .Watches("VALRGLSTA", {"FLAG_ETARGL_0"})
      .Watches("VALTRQSTA", {"FLAG_PRTTRQ_0"})
      .Watches("VALSTPSTA", {"FLAG_PRTSTP_0"})
      .Watches("VALMTRSTA", {"FLAG_MEMTRQ_0"})
      .Watches("VALMSTSTA", {"FLAG_MEMSTP_0"});
  return b;
}

size_t DispSession::Writes(const std::string& name, size_t from) const {
  return CountCalls(sis::code::kWriteValue, name, from);
}

}  // namespace disptest
