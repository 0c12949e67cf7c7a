/*
 * Keeps the host's trace lines, echoing each one to a stream when one is set. Forget drops lines
 * from the front while first_ counts those dropped, so an index keeps naming the same line; Find,
 * InOrder and Text raise an index below first_ to it.
 */
#include "sis/host/trace.h"

#include <algorithm>

namespace sis::host {

void Trace::Add(std::string line) {
  if (echo_ != nullptr) *echo_ << line << '\n';
  if (keep_) lines_.push_back(std::move(line));
}

void Trace::Forget(size_t index) {
  while (first_ < index && !lines_.empty()) {
    lines_.pop_front();
    ++first_;
  }
}

size_t Trace::Find(std::string_view text, size_t from) const {
  for (size_t i = std::max(from, first_); i < Size(); ++i)
    if (Line(i).find(text) != std::string::npos) return i;
  return npos;
}

// Counts only the lines still kept, not those forgotten.
size_t Trace::Count(std::string_view text) const {
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

// Each text must appear after the line matched by the one before it; on failure `missing` receives
// the index of the first text not found.
bool Trace::InOrder(const std::vector<std::string>& texts, size_t from, size_t* missing) const {
  size_t at = from;
  for (size_t i = 0; i < texts.size(); ++i) {
    const size_t found = Find(texts[i], at);
    if (found == npos) {
      if (missing) *missing = i;
      return false;
    }
    at = found + 1;
  }
  return true;
}

std::string Trace::Text(size_t from) const {
  std::string out;
  for (size_t i = std::max(from, first_); i < Size(); ++i) {
    out += Line(i);
    out += '\n';
  }
  return out;
}

}  // namespace sis::host
