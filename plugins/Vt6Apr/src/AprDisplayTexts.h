// Display texts of the learning state and of learning qualities: eight
// characters for the host's value columns. Pure: the fixed texts come from
// `text` (string number to ANSI).
#ifndef VT6APR_APR_DISPLAY_TEXTS_H
#define VT6APR_APR_DISPLAY_TEXTS_H

#include <cstdint>
#include <functional>
#include <string>

namespace apr {

using TextOf = std::function<std::string(int32_t id)>;

// Kind 0: the state name; otherwise the mixture correction relative to 0x8000.
std::string StateText(int32_t value, int32_t kind, const TextOf& text);
// Kind 0: a quality 0..5000 as a percentage (5000 is 100 %); otherwise a
// correction within 2500 of 0x8000 on the same scale, signed.
std::string QualityText(int32_t value, int32_t kind, const TextOf& text);
// The printed number of a distance 0..5000: 100000 at 0, 0 at 5000, logarithmic.
uint32_t QualityNumber(int32_t x);

}  // namespace apr

#endif
