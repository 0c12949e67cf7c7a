// The ordered record of everything that crossed the boundary: export calls,
// ACTIONDLL calls, host events and user-interface events, one line each.
#ifndef SIS_HOST_TRACE_H
#define SIS_HOST_TRACE_H

#include <cstddef>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sis::host {

class Trace {
 public:
  void Add(std::string line);
  // Lines are numbered from 0 as they come; those before First() are forgotten.
  size_t Size() const { return first_ + lines_.size(); }
  size_t First() const { return first_; }
  const std::string& Line(size_t index) const { return lines_[index - first_]; }
  // Forgets the lines before `index`: a long session keeps only what is still looked at.
  void Forget(size_t index);
  void Clear() { Forget(Size()); }
  // Lines are also printed here as they come (null: not printed).
  void Echo(std::ostream* out) { echo_ = out; }
  // Whether lines are kept (by default) for searches; a session nobody looks
  // back on turns it off and, unless echoed, makes no lines at all.
  void Keep(bool keep) { keep_ = keep; }
  // False when a line would be neither kept nor printed: callers skip making it.
  bool Wanted() const { return keep_ || echo_ != nullptr; }

  // Searches cover the lines kept.
  // Index of the first line at or after `from` that contains `text`, or npos.
  size_t Find(std::string_view text, size_t from = 0) const;
  bool Contains(std::string_view text) const { return Find(text) != npos; }
  // Counts the lines that contain `text`.
  size_t Count(std::string_view text) const;
  // True when each text is found on a later line than the one before it;
  // otherwise `missing` gets the index of the first text not found.
  bool InOrder(const std::vector<std::string>& texts, size_t from = 0, size_t* missing = nullptr) const;
  std::string Text(size_t from = 0) const;

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  std::deque<std::string> lines_;
  size_t first_ = 0;
  std::ostream* echo_ = nullptr;
  bool keep_ = true;
};

}  // namespace sis::host

#endif
