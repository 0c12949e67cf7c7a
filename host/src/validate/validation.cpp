/*
 * Validates plug-ins by forking one child process per run, collecting each child's outcome through
 * files in a private temporary folder, and printing one PASS or FAIL line per battery. Validate
 * loads the Trimset, checks the options, makes the folder with mkdtemp, and hands a Validator
 * either a single replay or every named plug-in. Validator::Plugin runs the clean plan first,
 * because its call log decides which fault plans exist: one per call for each failure result and
 * for each malformation that call's reply shape allows, optionally sampled down. ChildPool polls
 * with waitpid, kills runs past their deadline, and classifies each exit as a pass, hang, crash,
 * sanitizer finding or broken invariant.
 */
#include "validation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "sis/host/scenario.h"
#include "sis/host/trimset_json.h"
#include "validation_run.h"

namespace sis::host {
namespace {

// passed is set only by Finish, when the child exited with 0, wrote a complete outcome and
// reported nothing broken; why stays empty then.
struct RunResult {
  bool passed = false;
  std::string why;  // the broken invariant, the crash, the hang or the sanitizer's finding
  RunOutcome outcome;
};

// A file that cannot be opened gives an empty string, which ParseOutcome then reports as not
// ended.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The line of a sanitizer's (or the C library's) report worth quoting.
std::string Finding(const std::string& err) {
  std::istringstream in(err);
  std::string line, first;
  while (std::getline(in, line)) {
    // A line holding "ERROR:" or "runtime error" wins wherever it appears; failing that, the first
    // non-empty line is quoted; empty text gives "".
    if (line.find("ERROR:") != std::string::npos || line.find("runtime error") != std::string::npos) return line;
    if (first.empty() && !line.empty()) first = line;
  }
  return first;
}

// Runs plans in child processes, `jobs` at a time.
class ChildPool {
 public:
  // A jobs value below 1 is raised to 1, so at least one child always runs.
  ChildPool(const RunSetup& setup, int jobs, double timeout, std::string dir, bool inherit)
      : setup_(setup), jobs_(std::max(jobs, 1)), timeout_(timeout), dir_(std::move(dir)), inherit_(inherit) {}

  std::vector<RunResult> RunAll(const std::vector<RunPlan>& plans) {
    std::vector<RunResult> results(plans.size());
    struct Child {
      size_t index;
      std::chrono::steady_clock::time_point deadline;
      bool killed = false;
    };
    // Keyed by pid so that the pid waitpid returns maps back to its plan's index.
    std::map<pid_t, Child> running;
    size_t next = 0;
    // Loops until every plan has been started and every started child reaped.
    while (next < plans.size() || !running.empty()) {
      while (next < plans.size() && running.size() < static_cast<size_t>(jobs_)) {
        const pid_t pid = Start(plans[next], next);
        // When fork fails, that plan's result stays not passed, with the errno text as its reason,
        // and the next plan is tried.
        if (pid < 0) {
          results[next].why = std::string("cannot start a run: ") + std::strerror(errno);
          ++next;
          continue;
        }
        // The deadline is the start time plus the timeout in milliseconds; for example, 60 seconds
        // gives 60000 ms.
        running[pid] = {next, std::chrono::steady_clock::now() +
                                  std::chrono::milliseconds(static_cast<int64_t>(timeout_ * 1000))};
        ++next;
      }
      int status = 0;
      // WNOHANG keeps the loop free to check deadlines. After a reap, continue refills the free
      // slot before sleeping; a pid not in running is ignored.
      const pid_t done = waitpid(-1, &status, WNOHANG);
      if (done > 0 && running.count(done) != 0) {
        const Child child = running[done];
        running.erase(done);
        results[child.index] = Finish(child.index, status, child.killed);
        continue;
      }
      const auto now = std::chrono::steady_clock::now();
      for (auto& [pid, child] : running) {
        if (!child.killed && now > child.deadline) {
          // Marking killed sends SIGKILL only once and lets Finish report a hang rather than a
          // crash by that signal.
          kill(pid, SIGKILL);
          child.killed = true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return results;
  }

 private:
  std::string OutPath(size_t i) const { return dir_ + "/" + std::to_string(i) + ".out"; }
  std::string ErrPath(size_t i) const { return dir_ + "/" + std::to_string(i) + ".err"; }

  pid_t Start(const RunPlan& plan, size_t index) {
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    // The parent gets the child's pid, or -1 when fork failed; only the child goes on past this
    // line.
    if (pid != 0) return pid;
    // The child: its own output goes to files unless a replay shows it.
    if (!inherit_) {
      // Each run's stderr is kept in its own file for Finding to quote; its stdout is discarded.
      const int err = open(ErrPath(index).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int nul = open("/dev/null", O_WRONLY);
      if (err >= 0) dup2(err, 2);
      if (nul >= 0) dup2(nul, 1);
    }
    RunSetup setup = setup_;
    // A replay's trace reaches the terminal line by line, up to a crash.
    if (inherit_) std::cout << std::unitbuf;
    RunOutcome outcome;
    // Catching here turns an escaping exception into a broken invariant written to the outcome
    // file, instead of a termination seen as a crash.
    try {
      outcome = RunOnce(setup, plan);
    } catch (const std::exception& e) {
      // Out of an extern "C" export a real host would have ended here.
      outcome.broken = std::string("an exception left an export: ") + e.what();
    } catch (...) {
      outcome.broken = "an exception left an export";
    }
    {
      // The inner scope closes the stream, so the outcome is on disk before the process exits.
      std::ofstream out(OutPath(index), std::ios::binary);
      out << SerializeOutcome(outcome);
    }
    std::cout.flush();
    // exit, not _exit: the library ends have run, now the leak check does.
    std::exit(0);
  }

  // The checks run in order. Killed comes first because a killed child also shows as signalled.
  // Exit status 3 is read as a sanitizer report. Any other nonzero exit, or an outcome without its
  // end line, is an abnormal end. Only then is the run's own broken invariant considered.
  RunResult Finish(size_t index, int status, bool killed) {
    RunResult r;
    // With inherited output, stderr went to the terminal, so there is nothing to quote.
    const std::string err = inherit_ ? std::string() : ReadFile(ErrPath(index));
    const bool ended = ParseOutcome(ReadFile(OutPath(index)), r.outcome);
    // The files are removed after reading, which leaves the folder empty for Validate's final
    // rmdir.
    std::remove(OutPath(index).c_str());
    std::remove(ErrPath(index).c_str());
    if (killed) {
      r.why = "hang: still running after " + std::to_string(static_cast<int>(timeout_)) + " s";
    } else if (WIFSIGNALED(status)) {
      r.why = std::string("crash: ") + strsignal(WTERMSIG(status));
      if (const std::string f = Finding(err); !f.empty()) r.why += " (" + f + ")";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
      r.why = "sanitizer: " + Finding(err);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ended) {
      r.why = "run ended abnormally (exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
      if (const std::string f = Finding(err); !f.empty()) r.why += ": " + f;
    } else if (!r.outcome.broken.empty()) {
      r.why = r.outcome.broken;
    } else {
      r.passed = true;
    }
    return r;
  }

  RunSetup setup_;
  int jobs_;
  double timeout_;
  std::string dir_;
  bool inherit_;
};

std::string Hex(int32_t v) {
  char tmp[16];
  // The cast to unsigned prints negatives as their 32-bit pattern; for example, -1 gives
  // 0xFFFFFFFF.
  std::snprintf(tmp, sizeof tmp, "0x%X", static_cast<uint32_t>(v));
  return tmp;
}

// Produces the text that ParsePlan reads back, as used in the printed replay commands.
std::string PlanText(const RunPlan& plan) {
  switch (plan.kind) {
    case RunPlan::Kind::Clean: return "clean";
    case RunPlan::Kind::Fault: return "fault:" + FaultText(plan.fault);
    case RunPlan::Kind::Hostile: return "hostile:" + plan.hostile;
  }
  return "clean";
}

// The offsets 6 and 8 are the lengths of "fault:" and "hostile:". A hostile name must be one
// listed by HostileRuns. The kind is set even when false is returned.
bool ParsePlan(const std::string& word, RunPlan& plan) {
  if (word == "clean") {
    plan.kind = RunPlan::Kind::Clean;
    return true;
  }
  if (word.starts_with("fault:")) {
    plan.kind = RunPlan::Kind::Fault;
    return ParseFaultText(word.substr(6), plan.fault);
  }
  if (word.starts_with("hostile:")) {
    plan.kind = RunPlan::Kind::Hostile;
    plan.hostile = word.substr(8);
    const auto& all = HostileRuns();
    return std::find(all.begin(), all.end(), plan.hostile) != all.end();
  }
  return false;
}

std::string Quoted(const std::string& arg) {
  // Shell single-quoting: for example, it's becomes 'it'\''s', and an empty argument becomes ''.
  if (arg.find_first_of(" \"'$\\") == std::string::npos && !arg.empty()) return arg;
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class Validator {
 public:
  Validator(const ValidateOptions& o, const Trimset& ts, std::ostream& out, std::string dir)
      : o_(o), ts_(ts), out_(out), dir_(std::move(dir)) {}

  // Runs three batteries in order: clean, host faults, then hostile arguments.
  void Plugin(const std::string& plugin) {
    RunSetup setup{&ts_, o_.pluginDir, plugin, o_.language, nullptr};
    ChildPool pool(setup, o_.jobs, o_.timeoutSeconds, dir_, false);

    const RunPlan clean;
    const std::vector<RunResult> first = pool.RunAll({clean});
    const RunOutcome& log = first.front().outcome;
    Battery(plugin, "clean", {clean}, first,
            std::to_string(log.calls) + " ACTIONDLL calls");
    // Without a passing clean run there is no call log to build fault plans from.
    if (!first.front().passed) return;  // nothing to count the faults against

    std::vector<RunPlan> faults;
    // k is 1-based to match fault.at, so call k is described by log.log[k - 1].
    for (size_t k = 1; k <= log.log.size(); ++k) {
      RunPlan p;
      p.kind = RunPlan::Kind::Fault;
      p.fault.at = k;
      for (int32_t result : FailureResults()) {
        p.fault.kind = InjectedFault::Kind::Result;
        p.fault.result = result;
        faults.push_back(p);
      }
      // Result plans are followed by malformation plans at the same call, which carry no result
      // code.
      p.fault.result = 0;
      for (InjectedFault::Kind kind : MalformationsFor(log.log[k - 1].shape)) {
        p.fault.kind = kind;
        faults.push_back(p);
      }
    }
    const size_t all = faults.size();
    std::string scope = "every one of " + std::to_string(log.log.size()) + " calls failed with each result and malformed";
    // Sampling shuffles with the given seed, so the same seed picks the same plans, and keeps
    // maxRuns of them. For example, 500 faults with maxRuns 100 keeps 100. The kept plans are then
    // ordered by call number again.
    if (o_.maxRuns != 0 && faults.size() > o_.maxRuns) {
      std::mt19937_64 random(o_.seed);
      std::shuffle(faults.begin(), faults.end(), random);
      faults.resize(o_.maxRuns);
      std::sort(faults.begin(), faults.end(),
                [](const RunPlan& a, const RunPlan& b) { return a.fault.at < b.fault.at; });
      scope = "a sample of " + std::to_string(all) + " faults, seed " + std::to_string(o_.seed);
    }
    // The clean log is passed on so that a failing fault can be described by its call's code, name
    // and shape.
    Battery(plugin, "host faults", faults, pool.RunAll(faults), scope, &log);

    std::vector<RunPlan> hostile;
    for (const std::string& name : HostileRuns()) {
      RunPlan p;
      p.kind = RunPlan::Kind::Hostile;
      p.hostile = name;
      hostile.push_back(p);
    }
    Battery(plugin, "hostile arguments", hostile, pool.RunAll(hostile), "");
  }

  int Replay(const std::string& plugin, const RunPlan& plan) {
    RunSetup setup{&ts_, o_.pluginDir, plugin, o_.language, o_.trace ? &std::cout : nullptr};
    // A single job with inherited output lets the trace and any sanitizer report reach the
    // terminal directly.
    ChildPool pool(setup, 1, o_.timeoutSeconds, dir_, true);
    const RunResult r = pool.RunAll({plan}).front();
    out_ << (r.passed ? "PASS " : "FAIL ") << plugin << ' ' << PlanText(plan) << (r.passed ? "" : ": " + r.why) << '\n';
    (r.passed ? passed_ : failed_) += 1;
    return r.passed ? 0 : 1;
  }

  size_t Passed() const { return passed_; }
  size_t Failed() const { return failed_; }

 private:
  // Counts this battery's failures into the totals and prints one line; a failure also gets a
  // ready-made replay command for its first failing plan.
  void Battery(const std::string& plugin, const std::string& name, const std::vector<RunPlan>& plans,
               const std::vector<RunResult>& results, const std::string& scope, const RunOutcome* log = nullptr) {
    size_t failed = 0;
    const RunResult* firstFail = nullptr;
    const RunPlan* firstPlan = nullptr;
    for (size_t i = 0; i < results.size(); ++i) {
      if (results[i].passed) continue;
      if (firstFail == nullptr) {
        firstFail = &results[i];
        firstPlan = &plans[i];
      }
      ++failed;
    }
    passed_ += results.size() - failed;
    failed_ += failed;
    const std::string runs = std::to_string(results.size()) + (results.size() == 1 ? " run" : " runs");
    if (firstFail == nullptr) {
      if (!o_.onlyFailed) out_ << "PASS " << plugin << ' ' << name << ": " << runs << (scope.empty() ? "" : " (" + scope + ")") << '\n';
      return;
    }
    out_ << "FAIL " << plugin << ' ' << name << ": " << failed << " of " << runs << " failed; first: ";
    // The bound check keeps a fault at a call beyond the clean log from indexing past it.
    if (firstPlan->kind == RunPlan::Kind::Fault && log != nullptr && firstPlan->fault.at <= log->log.size()) {
      const CallSummary& c = log->log[firstPlan->fault.at - 1];
      out_ << "call " << firstPlan->fault.at << " (" << Hex(c.code) << " \"" << c.name << "\", reply "
           << ShapeName(c.shape) << ") given " << DescribeFault(firstPlan->fault) << ": ";
    } else if (firstPlan->kind == RunPlan::Kind::Hostile) {
      out_ << firstPlan->hostile << ": ";
    }
    out_ << firstFail->why << '\n';
    out_ << "  replay: " << Quoted(o_.self) << " validate " << Quoted(plugin) << " --trimset " << Quoted(o_.trimsetPath);
    if (!o_.pluginDir.empty()) out_ << " --plugins " << Quoted(o_.pluginDir);
    // Only 1036 adds a language flag; any other language value prints none.
    if (o_.language == 1036) out_ << " --lang fr";
    out_ << " --replay " << Quoted(PlanText(*firstPlan)) << " --trace\n";
  }

  const ValidateOptions& o_;
  const Trimset& ts_;
  std::ostream& out_;
  std::string dir_;
  size_t passed_ = 0;
  size_t failed_ = 0;
};

}  // namespace

// Returns 2 before any run starts when the Trimset, a plug-in name or the replay text is bad.
int Validate(const ValidateOptions& options, std::ostream& out, std::ostream& err) {
  Trimset ts;
  std::string error;
  if (!LoadTrimsetFile(options.trimsetPath, ts, error)) {
    err << "trialhost: " << error << '\n';
    return 2;
  }
  for (const std::string& p : options.plugins) {
    if (ts.Plugin(p) == nullptr) {
      err << "trialhost: the Trimset does not name the plug-in " << p << '\n';
      return 2;
    }
  }
  RunPlan replay;
  // A replay needs a plan that parses and exactly one plug-in.
  if (!options.replay.empty() && (!ParsePlan(options.replay, replay) || options.plugins.size() != 1)) {
    err << "trialhost: --replay takes clean, fault:K:KIND[:RESULT] or hostile:NAME, with one plug-in\n";
    return 2;
  }
  // mkdtemp rewrites the XXXXXX in place, so afterwards dirTemplate holds the folder's path.
  char dirTemplate[] = "/tmp/trialhost-validate-XXXXXX";
  if (mkdtemp(dirTemplate) == nullptr) {
    err << "trialhost: cannot make a folder for the runs: " << std::strerror(errno) << '\n';
    return 2;
  }
  // Works on a copy, so the default plug-in folder can be filled in without changing the caller's
  // options.
  ValidateOptions o = options;
  if (o.pluginDir.empty()) o.pluginDir = DefaultPluginDir();
  Validator v(o, ts, out, dirTemplate);
  if (!options.replay.empty()) {
    v.Replay(options.plugins.front(), replay);
  } else {
    for (const std::string& p : options.plugins) v.Plugin(p);
  }
  // rmdir removes only an empty folder; Finish deletes each run's files.
  rmdir(dirTemplate);
  out << v.Passed() << " passed, " << v.Failed() << " failed\n";
  // A replay's result is counted in Failed too, so it also decides the exit code.
  return v.Failed() == 0 ? 0 : 1;
}

}  // namespace sis::host
