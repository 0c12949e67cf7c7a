/*
 * Gives a test its own temporary directory, named from the tag and the process id, and points
 * SIS_UI_LOG and SIS_UI_ANSWERS at files inside it. The destructor clears both variables and
 * deletes the directory, and LinesOf reads the log back.
 */
#include "sis/testkit/headless_files.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"

namespace sis::testkit {

namespace fs = std::filesystem;

HeadlessFiles::HeadlessFiles(const std::string& tag) {
  dir_ = fs::temp_directory_path() / ("sis-" + tag + "-headless-" + std::to_string(getpid()));
  fs::create_directories(dir_);
  log_ = (dir_ / "ui.log").string();
  answers_ = (dir_ / "answers.txt").string();
  setenv("SIS_UI_LOG", log_.c_str(), 1);
  setenv("SIS_UI_ANSWERS", answers_.c_str(), 1);
  sis::SetBackend(nullptr);
  sis::DefaultHeadlessBackend().ResetAnswers();
}

HeadlessFiles::~HeadlessFiles() {
  unsetenv("SIS_UI_LOG");
  unsetenv("SIS_UI_ANSWERS");
  sis::DefaultHeadlessBackend().ResetAnswers();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

std::vector<std::string> HeadlessFiles::LinesOf(const std::string& prefix) const {
  std::vector<std::string> out;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) {
    // rfind at position 0 is a starts-with test, so only lines beginning with the prefix are kept.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

}  // namespace sis::testkit
