/*
 * Drives plug-ins under test through a host that is built from a TrimsetBuilder, then reads back
 * what they did. Load attaches the built Trimset and loads the plug-ins, and Open also opens the
 * instance. Call, Display and Format always go to the first plug-in entry. Box, Dialog and File
 * push expected UI answers through ui.Push, and Window acts at once on a window that is already
 * shown. The read-back methods scan the host's trace, messages, reports, transmissions and calls.
 * Most problems are recorded with ADD_FAILURE, so a test keeps running and gets empty results.
 */
#include "sis/testkit/session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

#include "sis/platform/backend.h"
#include "sis/platform/text.h"
#include "sis/platform/user_action.h"

namespace sis::testkit {
namespace {

// Only the language is carried over; every other host option keeps its default.
sis::host::HostOptions HostOptionsFor(const SessionOptions& options) {
  sis::host::HostOptions o;
  o.language = options.language;
  return o;
}

// The text of trace lines "<indent>ui: <prefix>...", from the first quote to the last.
std::vector<std::string> QuotedUiNotes(const sis::host::Trace& trace, const std::string& prefix) {
  std::vector<std::string> out;
  for (size_t i = trace.First(); i < trace.Size(); ++i) {
    const std::string& line = trace.Line(i);
    const size_t at = line.find("ui: " + prefix);
    // The "ui: " note must be the first non-space text on the line, so lines that only mention it
    // later, for example inside a quoted string, are skipped.
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    const size_t open = line.find('"', at);
    // The last quote, not the next one, closes the text, so inner quotes survive: `ui: help "a "b"
    // c"` yields `a "b" c`.
    const size_t close = line.rfind('"');
    if (open != std::string::npos && close > open) out.push_back(line.substr(open + 1, close - open - 1));
  }
  return out;
}

}  // namespace

// --- DialogDriver -----------------------------------------------------------------

std::string DialogDriver::Title() const { return sis::WideToUtf8(dialog_.Title()); }

int32_t DialogDriver::TemplateId() const { return dialog_.ActivePane()->TemplateId(); }

// Looks in the active pane first, then in the whole dialog. A missing control is a non-fatal
// failure, and the caller gets null.
sis::Control* DialogDriver::Item(int32_t id) {
  sis::Control* c = dialog_.ActivePane()->Item(id);
  if (!c) c = dialog_.Item(id);
  if (!c) ADD_FAILURE() << "dialog \"" << Title() << "\" has no control " << id;
  return c;
}

std::string DialogDriver::Text(int32_t id) {
  sis::Control* c = Item(id);
  // An empty string when the control is missing, so chained checks keep going.
  return c ? sis::WideToUtf8(c->Text()) : std::string();
}

// Parses the word into a user action and delivers it to the dialog. Both parse and delivery
// failures are non-fatal, so *this is always returned and calls can chain.
DialogDriver& DialogDriver::Act(const std::string& word) {
  sis::UserAction action;
  if (!sis::ParseUserAction(word, action)) {
    ADD_FAILURE() << "\"" << word << "\" is not a control action";
  } else if (!sis::DeliverUserAction(dialog_, action)) {
    ADD_FAILURE() << "dialog \"" << Title() << "\" refused \"" << word << "\"";
  }
  return *this;
}

DialogDriver& DialogDriver::Click(int32_t id) { return Act("click " + std::to_string(id)); }
// Builds words such as "check 12 1" for Act to parse.
DialogDriver& DialogDriver::Check(int32_t id, bool on) { return Act("check " + std::to_string(id) + (on ? " 1" : " 0")); }
DialogDriver& DialogDriver::Select(int32_t id, int32_t index) {
  return Act("select " + std::to_string(id) + " " + std::to_string(index));
}
DialogDriver& DialogDriver::Type(int32_t id, const std::string& text) { return Act("type " + std::to_string(id) + " " + text); }
DialogDriver& DialogDriver::Slide(int32_t id, int32_t position) {
  return Act("slide " + std::to_string(id) + " " + std::to_string(position));
}
DialogDriver& DialogDriver::Spin(int32_t id, int32_t delta) {
  return Act("spin " + std::to_string(id) + " " + std::to_string(delta));
}
DialogDriver& DialogDriver::Tab(int32_t id, int32_t page) {
  return Act("tab " + std::to_string(id) + " " + std::to_string(page));
}
DialogDriver& DialogDriver::Help(int32_t id) { return Act("help " + std::to_string(id)); }

// Replaces every non-alphanumeric character with '_', so "a-b c" becomes "a_b_c". The cast to
// unsigned char keeps negative chars valid for isalnum.
std::string CaseNameOf(const std::string& what) {
  std::string name;
  for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// --- Session ---------------------------------------------------------------------------

Session::Session(SessionOptions options) : host(HostOptionsFor(options)), ui(host, false) {
  if (!options.scriptedUi) sis::SetBackend(nullptr);
}

Session::~Session() { host.UnloadAll(); }

// Load must come before Open, Call, Display and Format. It sets instance and ts, and those methods
// use them.
void Session::Load(const TrimsetBuilder& builder) {
  instance = builder.Instance();
  ts = &host.Attach(builder.Build());
  std::string error;
  // A plug-in load failure is recorded but not fatal, so the test continues against whatever
  // loaded.
  if (!host.LoadAll(SIS_DEFAULT_PLUGIN_DIR, &error)) ADD_FAILURE() << "loading the plug-ins: " << error;
}

void Session::Open(const TrimsetBuilder& builder) {
  Load(builder);
  host.Open(instance);
}

bool Session::SetWords(const std::string& name, const std::vector<uint16_t>& fields) {
  return Set(name, Datum::Words(sis::host::WordTable(fields)));
}

bool Session::Call(const std::string& verb, const std::string& name) {
  // Returns false when nothing has been loaded or the Trimset has no plug-in entries.
  if (!ts || ts->plugins.empty()) return false;
  return host.Call(ts->plugins.front().name, verb, instance, name);
}

std::string Session::Display(const std::string& exportName, int32_t a, int32_t b, int32_t c) {
  std::string text;
  // On any failure the text stays empty and the host's last error goes into the failure message.
  if (!ts || ts->plugins.empty() || !host.CallText(ts->plugins.front().name, exportName, instance, a, b, c, text))
    ADD_FAILURE() << exportName << ": " << host.LastError();
  return text;
}

std::string Session::Format(const std::string& exportName, int32_t value, int32_t flag) {
  std::string text;
  if (!ts || ts->plugins.empty() || !host.CallValueText(ts->plugins.front().name, exportName, value, flag, text))
    ADD_FAILURE() << exportName << ": " << host.LastError();
  return text;
}

void Session::Box(const std::string& expect, const std::string& button) {
  sis::host::UiAnswer a;
  a.kind = sis::host::UiAnswer::Kind::Box;
  a.expect = expect;
  a.button = button;
  ui.Push(std::move(a));
}

void Session::Dialog(const std::string& expect, std::function<void(DialogDriver&)> drive) {
  sis::host::UiAnswer a;
  a.kind = sis::host::UiAnswer::Kind::Dialog;
  a.expect = expect;
  // Wraps the test's callback so it gets a DialogDriver instead of the raw dialog.
  a.drive = [drive = std::move(drive)](sis::Dialog& dialog) {
    DialogDriver d(dialog);
    drive(d);
  };
  ui.Push(std::move(a));
}

// Unlike Dialog, nothing is pushed. The window must already be shown, or the call fails and
// returns false.
bool Session::Window(const std::string& expect, std::function<void(DialogDriver&)> drive) {
  if (!ui.ShownWindow(expect)) {
    ADD_FAILURE() << "no window \"" << expect << "\" shown";
    return false;
  }
  return ui.ActOnWindow(expect, [&](sis::Dialog& dialog) {
    DialogDriver d(dialog);
    drive(d);
  });
}

void Session::File(const std::string& expect, const std::string& path) {
  sis::host::UiAnswer a;
  a.kind = sis::host::UiAnswer::Kind::File;
  a.expect = expect;
  a.path = path;
  ui.Push(std::move(a));
}

std::vector<std::string> Session::Boxes() const {
  std::vector<std::string> out;
  // Each entry reads "kind: text".
  for (const auto& m : ui.Messages()) out.push_back(m.kind + ": " + m.text);
  return out;
}

std::string Session::LastBox() const { return ui.Messages().empty() ? std::string() : ui.Messages().back().text; }

std::vector<std::string> Session::Dialogs() const {
  std::vector<std::string> titles;
  // GetTrace is reached through a const_cast because this method is const.
  auto& trace = const_cast<sis::host::Host&>(host).GetTrace();
  for (size_t i = trace.First(); i < trace.Size(); ++i) {
    const std::string& line = trace.Line(i);
    const size_t at = line.find("ui: dialog ");
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    const size_t open = line.find('"', at);
    // Only lines that end in a quote count. The title runs from the first quote to the end minus
    // that final quote, so `ui: dialog "Setup"` gives Setup.
    if (open != std::string::npos && line.back() == '"') titles.push_back(line.substr(open + 1, line.size() - open - 2));
  }
  return titles;
}

std::vector<std::string> Session::Helps() const {
  return QuotedUiNotes(const_cast<sis::host::Host&>(host).GetTrace(), "help ");
}

std::vector<std::string> Session::ReportRows() const {
  const auto reports = ui.Reports();
  // The most recent report, whether or not it is visible.
  return reports.empty() ? std::vector<std::string>{} : reports.back().rows;
}

std::vector<std::string> Session::ReportRows(const std::string& title) const {
  for (const auto& r : ui.Reports()) {
    // The first visible report whose title starts with the given text.
    if (r.visible && r.title.rfind(title, 0) == 0) return r.rows;
  }
  return {};
}

sis::host::Variable& Session::Var(const std::string& name) {
  sis::host::Variable* v = ts ? ts->Find(name) : nullptr;
  // Throws instead of ADD_FAILURE because a reference must be returned.
  if (!v) throw std::logic_error("the Trimset has no variable " + name);
  return *v;
}

const Datum* Session::Stored(int32_t code, const std::string& name) const {
  const auto* entry = ts ? ts->Entry(code, name) : nullptr;
  // Null unless an entry exists and is marked recorded.
  return entry && entry->recorded ? &entry->datum : nullptr;
}

std::string Session::StoredText(int32_t code, const std::string& name) const {
  std::string text;
  // Stays empty when nothing is stored; AsText's result is not checked.
  if (const Datum* d = Stored(code, name)) d->AsText(text);
  return text;
}

std::vector<std::string> Session::Sent() const {
  std::vector<std::string> out;
  for (const auto& t : host.Transmissions()) out.push_back(t.variable + ":" + std::to_string(t.value));
  return out;
}

bool Session::Finished(const std::string& action) const {
  // Finished entries have the form "instance:action", for example "3:Save" for instance 3.
  const std::string wanted = std::to_string(instance) + ":" + action;
  for (const auto& f : host.Finished()) {
    if (f == wanted) return true;
  }
  return false;
}

size_t Session::CountCalls(int32_t code, const std::string& name, size_t from) const {
  size_t n = 0;
  // Passing `from` as an earlier size of the call list counts only the calls made since then.
  for (size_t i = from; i < host.Calls().size(); ++i) {
    if (host.Calls()[i].code == code && host.Calls()[i].name == name) ++n;
  }
  return n;
}

}  // namespace sis::testkit
