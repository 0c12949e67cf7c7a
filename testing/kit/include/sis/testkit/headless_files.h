// The headless interface as a host without a user interface runs it: the
// answers read from SIS_UI_ANSWERS, the log written to SIS_UI_LOG, both in a
// folder of this test process. A fixture derives from it after its Session,
// writes the answers to `answers_` before the action and reads the log lines
// back with LinesOf.
#ifndef SIS_TESTKIT_HEADLESS_FILES_H
#define SIS_TESTKIT_HEADLESS_FILES_H

#include <filesystem>
#include <string>
#include <vector>

namespace sis::testkit {

class HeadlessFiles {
 public:
  // `tag` names the folder (one per plug-in's test program).
  explicit HeadlessFiles(const std::string& tag);
  ~HeadlessFiles();
  HeadlessFiles(const HeadlessFiles&) = delete;
  HeadlessFiles& operator=(const HeadlessFiles&) = delete;

  // The log's lines that start with `prefix` ("" for all), in order.
  std::vector<std::string> LinesOf(const std::string& prefix) const;

 protected:
  std::filesystem::path dir_;
  std::string log_;
  std::string answers_;
};

}  // namespace sis::testkit

#endif
