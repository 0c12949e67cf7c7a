/*
 * Decides the assignment verdict without a host. JudgeAssignment walks the records in order, reads
 * each measurement's channel number from its block, lets JudgeMeasurement classify it, and appends
 * its ids and channel to the compiled table. Order matters: a channel already taken by an earlier
 * correct measurement is a fault for each later one.
 */
#include "SenAssignmentModel.h"

#include <algorithm>

#include "resource_ids.h"

namespace sen {

namespace {

// One measurement on channel `number`; `used` collects the channels taken by
// the correct measurements before it.
MeasurementVerdict JudgeMeasurement(const Measurement& m, const std::vector<Channel>& channels, uint32_t number,
                                    std::vector<uint32_t>& used, bool& inError) {
  MeasurementVerdict v;
  inError = false;
  v.channel = FindChannel(channels, number);
  if (v.channel < 0) {
    v.faults.push_back(vt6sen::res::kUnknownChannel);
    inError = true;  // an unknown channel is a fault of the measurement
    v.texts = ChannelTexts::ConfigurationError;
    return v;
  }
  const Channel& ch = channels[static_cast<size_t>(v.channel)];
  if ((ch.cls & m.classes) == 0) {
    v.faults.push_back(vt6sen::res::kChannelType);
    inError = true;
  }
  // The no-channel entry keeps only a class fault and shows its own label.
  if (ch.cls == sis::inputs::kNoChannelClass) {
    v.texts = ChannelTexts::ChannelLabel;
    return v;
  }
  // Faults are tried in order (foreign channel, then channel already used); a class fault found
  // earlier keeps it from being correct or claiming the channel.
  if (number != m.ownChannel) {
    v.faults.push_back(vt6sen::res::kChannelNotAllowed);
    inError = true;
  } else if (std::find(used.begin(), used.end(), number) != used.end()) {
    v.faults.push_back(vt6sen::res::kChannelUsed);
    inError = true;
  } else if (!inError) {
    used.push_back(number);
    v.correct = true;
  }
  // A known channel with any fault still gets the configuration error texts.
  v.texts = v.correct ? ChannelTexts::ChannelLabelAndUse : ChannelTexts::ConfigurationError;
  return v;
}

}  // namespace

AssignmentVerdict JudgeAssignment(const std::vector<Measurement>& records, const std::vector<Channel>& channels,
                                  const sis::WordTable& assignment) {
  AssignmentVerdict verdict;
  const size_t n = records.size();
  // Word 0 is reserved for the size, filled in once all records are appended.
  verdict.compiled.assign(1, 0);
  std::vector<uint32_t> used;
  for (size_t l = 0; l < n; ++l) {
    const Measurement& m = records[l];
    const size_t block = BlockStart(n, l);
    const uint32_t number = assignment[block + 2];
    bool inError = false;
    MeasurementVerdict v = JudgeMeasurement(m, channels, number, used, inError);
    sis::inputs::PushId(verdict.compiled, m.id[kKey]);
    sis::inputs::PushId(verdict.compiled, m.id[kFurther]);
    sis::inputs::PushId(verdict.compiled, m.HasMap() ? m.id[kMap] : -1);
    if (v.correct) {
      v.compiledChannel = static_cast<uint16_t>(number);
      // A replacement value asked for a measurement that allows none.
      if ((m.errorKind & 3) == 0 && (assignment[block + 3] & 1) != 0) {
        v.faults.push_back(vt6sen::res::kReplacementRefused);
        verdict.status = kStatusErrors;
      }
    } else if (inError) {
      verdict.status = kStatusErrors;
    }
    // A measurement that is not correct keeps kNoChannel here.
    verdict.compiled.push_back(v.compiledChannel);
    verdict.measurements.push_back(std::move(v));
  }
  // The size in bytes: a 13-word table starts with 26.
  verdict.compiled[0] = static_cast<uint16_t>(verdict.compiled.size() * 2);
  return verdict;
}

}  // namespace sen
