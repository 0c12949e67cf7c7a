// The plug-ins the configuration fuzz target drives, each with the example
// Trimset (under examples/) it starts from and, when there is one, a second
// example whose tables make further seeds. The input's first byte picks a
// plug-in by its position here: add a new plug-in at the end, so that the
// kept corpus keeps meaning what it meant.
#ifndef SIS_FUZZ_PLUGIN_LIST_H
#define SIS_FUZZ_PLUGIN_LIST_H

namespace sis::fuzz {

struct FuzzedPlugin {
  const char* name;
  const char* trimset;
  const char* moreSeeds;  // null: none
};

inline constexpr FuzzedPlugin kFuzzedPlugins[] = {
    {"Vt6Cmd", "vt6cmd/auxiliary_outputs.trimset.json", "vt6cmd/auxiliary_outputs_faults.trimset.json"},
    {"Vt6Sen", "vt6sen/measurement_inputs.trimset.json", "vt6sen/measurement_inputs_faults.trimset.json"},
    {"Vt6Gea", "vt6gea/gearbox.trimset.json", "vt6gea/gearbox_old_format.trimset.json"},
    {"Vt6Emg", "vt6emg/engine.trimset.json", "vt6emg/engine_former.trimset.json"},
    {"Vt6Cal", "vt6cal/calibrations.trimset.json", "vt6cal/calibrations_faults.trimset.json"},
    {"Vt6Xcan", "vt6xcan/auxiliary_can.trimset.json", "vt6xcan/auxiliary_can_faults.trimset.json"},
    {"Vt6Srn", "vt6srn/rpm_sensors.trimset.json", "vt6srn/rpm_sensors_faults.trimset.json"},
    {"Vt6Dep", "vt6dep/overshoot_recording.trimset.json", "vt6dep/overshoot_recording_faults.trimset.json"},
    {"Vt6Apr", "vt6apr/self_learning.trimset.json", "vt6apr/self_learning_faults.trimset.json"},
    {"Vt6Disp", "vt6disp/engine_display.trimset.json", "vt6disp/engine_display_faults.trimset.json"},
    {"MorTmo", "mortmo/engine_commands_test.trimset.json", "mortmo/engine_commands_test_faults.trimset.json"},
    {"Vt8Mis", "vt8mis/coil_cutoff.trimset.json", "vt8mis/coil_cutoff_faults.trimset.json"},
    {"Vt6Trc", "vt6trc/traction_control.trimset.json", "vt6trc/traction_control_faults.trimset.json"},
    {"Vt6Load", "vt6load/engine_load.trimset.json", "vt6load/engine_load_faults.trimset.json"},
    {"Vt7Prt", "vt7prt/engine_protections.trimset.json", "vt7prt/engine_protections_faults.trimset.json"},
    {"EtaVt6", "etavt6/machine.trimset.json", "etavt6/older_machine.trimset.json"},
    {"Vt7Cnv", "vt7cnv/vt7cnv.trimset.json", nullptr},
    {"Vt5Mrg", "vt5mrg/rev_averaging.trimset.json", "vt5mrg/rev_averaging_faults.trimset.json"},
    {"Vt7Lim", "vt7lim/rpm_limiter.trimset.json", "vt7lim/rpm_limiter_faults.trimset.json"},
};

}  // namespace sis::fuzz

#endif
