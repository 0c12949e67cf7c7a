// String numbers of the measurement inputs plug-in (res/en.rc, res/fr.rc).
#ifndef VT6SEN_TEXTS_H
#define VT6SEN_TEXTS_H

#include <cstdint>

namespace sen {

namespace ids {
// These string numbers must match entries in both res/en.rc and res/fr.rc; a number with no entry
// in either file gives that language no text for it.
inline constexpr int32_t kNoData = 17200;
inline constexpr int32_t kMajorError = 17014;
inline constexpr int32_t kNotReceived = 17016;
inline constexpr int32_t kFormatUnknown = 17017;
inline constexpr int32_t kInputsTitle = 17100;
inline constexpr int32_t kInputsReportTitle = 17300;
inline constexpr int32_t kMapsReportTitle = 17301;
inline constexpr int32_t kAverageReportTitle = 17302;
// The 18000 block holds the texts of the map and configuration checks, 19000 the error-triggering
// texts and 20000 the help texts. The value 17200 lies apart from the other 17000 numbers.
inline constexpr int32_t kConversionFormat = 18000;
inline constexpr int32_t kConversionLines = 18001;
inline constexpr int32_t kConversionOnOff = 18002;
inline constexpr int32_t kAverageUnknown = 18003;
inline constexpr int32_t kAverageVariable = 18004;
inline constexpr int32_t kUnknownConfiguration = 18010;
inline constexpr int32_t kUnknownChannel = 18020;
inline constexpr int32_t kChannelType = 18021;
inline constexpr int32_t kChannelUsed = 18022;
inline constexpr int32_t kChannelNotAllowed = 18023;
inline constexpr int32_t kReplacementRefused = 18031;
inline constexpr int32_t kConfigurationError = 18400;
inline constexpr int32_t kMeasurement = 18600;
inline constexpr int32_t kBlackOut = 19004;
inline constexpr int32_t kBlackOutLimit = 19005;
inline constexpr int32_t kShortCircuit = 19006;
inline constexpr int32_t kShortCircuitLimit = 19007;
inline constexpr int32_t kLambdaError = 19008;
inline constexpr int32_t kLambdaMovement = 19009;
inline constexpr int32_t kLambdaError2 = 19010;
inline constexpr int32_t kLambdaGap = 19011;
inline constexpr int32_t kBlackOutCustom = 19014;
inline constexpr int32_t kShortCircuitCustom = 19015;
inline constexpr int32_t kHelpReplacement = 20000;
inline constexpr int32_t kHelpTrigger = 20001;
inline constexpr int32_t kHelpActivation = 20002;
// The state texts take kStateTextCount consecutive numbers from here, 21100 through 21115. Every
// other constant in this list is below 21100, so none of them falls inside that block.
inline constexpr int32_t kFirstStateText = 21100;
inline constexpr int32_t kStateTextCount = 16;
}  // namespace ids

}  // namespace sen

#endif
