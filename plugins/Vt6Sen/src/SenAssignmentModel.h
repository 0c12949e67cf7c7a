// What the channel assignment check decides, without a host: per
// measurement its faults, the texts its channel text variable gets and its
// record of the compiled inputs table; for the table its status.
#ifndef VT6SEN_ASSIGNMENT_MODEL_H
#define VT6SEN_ASSIGNMENT_MODEL_H

#include <cstdint>
#include <vector>

#include "SenModel.h"
#include "sis/framework/compiled_inputs.h"
#include "sis/framework/tables.h"

namespace sen {

// What the check writes to a measurement's channel text variable.
enum class ChannelTexts {
  ConfigurationError,  // the "configuration error" text, no use text
  ChannelLabel,        // the channel's label, no use text (the no-channel entry)
  ChannelLabelAndUse,  // the channel's label and its use text (a correct channel)
};

struct MeasurementVerdict {
  std::vector<int32_t> faults;  // message numbers, in report order
  ChannelTexts texts = ChannelTexts::ConfigurationError;
  int32_t channel = -1;        // index in the channel list of the channel assigned, -1 when unknown
  bool correct = false;        // on its own channel, used once, of an accepted class
  uint16_t compiledChannel = static_cast<uint16_t>(sis::inputs::kNoChannel);
};

struct AssignmentVerdict {
  std::vector<MeasurementVerdict> measurements;  // one per record
  sis::WordTable compiled;                       // the compiled inputs table
  int32_t status = kStatusUsable;                // kStatusUsable or kStatusErrors
};

// Judges an assignment table whose format was accepted (8n + 2 words).
AssignmentVerdict JudgeAssignment(const std::vector<Measurement>& records, const std::vector<Channel>& channels,
                                  const sis::WordTable& assignment);

}  // namespace sen

#endif
