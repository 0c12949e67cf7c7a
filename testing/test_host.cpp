/*
 * Stands in for the host that plug-in libraries call back into, so tests can load a plug-in,
 * answer its host calls with canned replies and inspect what it sent. The exported ACTIONDLL
 * forwards every call to the most recently constructed TestHost. Dispatch records each call,
 * chooses a reply from a hook or the answer table, and writes it into the plug-in's buffer
 * following the host's ownership rules. Plugin wraps dlopen and calls exports directly, and
 * RecordingBackend logs message boxes, dialogs and report windows as text events.
 */
#include "test_host.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "sis/abi/host_codes.h"
#include "sis/platform/dialog.h"
#include "sis/platform/message_box.h"
#include "sis/platform/text.h"

namespace sis::testing {
namespace {

// The TestHost that ACTIONDLL forwards to; it is set by each new TestHost.
TestHost* gCurrent = nullptr;

}  // namespace

int32_t HostCall::SentInt() const {
  int32_t v = 0;
  // Anything shorter than four bytes reads as 0.
  if (sent.size() >= 4) std::memcpy(&v, sent.data(), 4);
  return v;
}

Reply Reply::Fail(int32_t code) {
  Reply r;
  r.result = code;
  return r;
}
Reply Reply::Ok() { return Reply{}; }
Reply Reply::Int(int32_t v) {
  Reply r;
  r.shape = Shape::Int;
  r.count = -1;
  r.bytes.resize(4);
  std::memcpy(r.bytes.data(), &v, 4);
  return r;
}
Reply Reply::Text(const std::string& text) {
  Reply r;
  r.shape = Shape::Text;
  r.bytes.assign(text.begin(), text.end());
  r.bytes.push_back(0);
  r.count = static_cast<int32_t>(r.bytes.size());
  return r;
}
Reply Reply::Words(std::vector<uint16_t> words) {
  // The first word is overwritten with the block's byte length: three words set words[0] to 6 and
  // send 6 bytes.
  if (!words.empty()) words[0] = static_cast<uint16_t>(words.size() * 2);
  std::vector<uint8_t> bytes(words.size() * 2);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  const auto count = static_cast<int32_t>(bytes.size());  // before the move below
  return RawBytes(count, std::move(bytes));
}
Reply Reply::Longs(std::vector<int32_t> longs) {
  // The same length header in bytes: three longs set longs[0] to 12.
  if (!longs.empty()) longs[0] = static_cast<int32_t>(longs.size() * 4);
  std::vector<uint8_t> bytes(longs.size() * 4);
  std::memcpy(bytes.data(), longs.data(), bytes.size());
  const auto count = static_cast<int32_t>(bytes.size());  // before the move below
  return RawBytes(count, std::move(bytes));
}
Reply Reply::RawBytes(int32_t count, std::vector<uint8_t> bytes) {
  Reply r;
  r.shape = Shape::Raw;
  r.count = count;
  r.bytes = std::move(bytes);
  return r;
}

// Codes whose sent data becomes the host's when the call succeeds.
bool HandsOver(int32_t c) {
  switch (c) {
    case code::kRegister:
    case code::kVetoSave:
    case code::kActionState:
    case code::kFunctionState:
    case code::kErrorMark:
    case code::kSwitch:
    case code::kWriteValue:
    case code::kTransmit:
    case 0x40062:
    case 0x40064:
      return true;
    default:
      return false;
  }
}

TestHost::TestHost() {
  gCurrent = this;
  // Default answers that tests can override with Answer.
  Answer(code::kHostVersion, Reply::Int(0x50000));
  Answer(code::kHostLanguage, Reply::Int(1033));
  Answer(code::kInstanceLevel, Reply::Int(3));
  Answer(code::kMachineName, Reply::Text("Bench"));
  Answer(code::kRegister, Reply::Ok());
  Answer(code::kVetoSave, Reply::Ok());
  Answer(code::kActionFinished, Reply::Ok());
}

TestHost::~TestHost() {
  // Clears the pointer only if no newer TestHost has taken it over.
  if (gCurrent == this) gCurrent = nullptr;
}

TestHost* TestHost::Current() { return gCurrent; }

void TestHost::Answer(int32_t c, const std::string& name, Reply reply) { answers_[{c, name}] = std::move(reply); }

std::vector<const HostCall*> TestHost::CallsWith(int32_t c) const {
  std::vector<const HostCall*> out;
  for (const auto& call : calls) {
    if (call.code == c) out.push_back(&call);
  }
  return out;
}

int32_t TestHost::Dispatch(int32_t instance, int32_t c, const char* name, HostBuffer* io) {
  HostCall call{instance, c, name ? name : "", io->count, {}, 0};
  if (io->data) {
    // A count of -1 means a 4-byte integer in place, a positive count is the byte size, and zero
    // or another negative count copies nothing.
    const size_t size = io->count == -1 ? 4 : io->count > 0 ? static_cast<size_t>(io->count) : 0;
    const auto* p = static_cast<const uint8_t*>(io->data);
    call.sent.assign(p, p + size);
  }
  // Replies are chosen in order: the hook, then an exact (code, name) answer, then the (code, "")
  // answer for any name, and finally a data-error failure.
  Reply reply = Reply::Fail(code::kDataError);
  bool found = hook && hook(call, reply);
  if (!found) {
    auto it = answers_.find({c, call.name});
    if (it == answers_.end()) it = answers_.find({c, ""});
    if (it != answers_.end()) reply = it->second;
  }
  call.result = reply.result;
  // Data handed over becomes the host's on success; this host drops it.
  if (HandsOver(c)) {
    if (reply.result == 0) std::free(io->data);
    if (reply.result == 0) *io = {0, nullptr};
  }
  // After a hand-over the buffer is already {0, nullptr}, so only ordinary integer queries are
  // written in place.
  if (reply.shape == Reply::Shape::Int && io->count == -1 && io->data && !HandsOver(c)) {
    // An integer query is answered in the plug-in's own block, as the host does.
    std::memcpy(io->data, reply.bytes.data(), 4);
  } else if (reply.shape != Reply::Shape::Empty) {
    // Other sent data stays the plug-in's: the reply comes in a new block.
    void* data = nullptr;
    // An empty reply body still resets the buffer, to {count, nullptr}.
    if (!reply.bytes.empty()) {
      data = std::malloc(reply.bytes.size());
      std::memcpy(data, reply.bytes.data(), reply.bytes.size());
    }
    *io = {reply.count, data};
  }
  calls.push_back(std::move(call));
  return reply.result;
}

Plugin::Plugin(const std::string& dir, const std::string& name) {
  handle_ = dlopen((dir + "/" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
}

Plugin::~Plugin() {
  if (handle_) dlclose(handle_);
}

void* Plugin::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

std::pair<int32_t, int32_t> Plugin::Handshake(const char* exportName, const int32_t* id) const {
  auto fn = reinterpret_cast<HandshakeFn>(Symbol(exportName));
  // -99 means the export was not found; -98 means the reply was not an 8-byte pair.
  if (!fn) return {-99, -99};
  int32_t idValue = id ? *id : 0;
  HostBuffer record = id ? HostBuffer{-1, &idValue} : HostBuffer{0, nullptr};
  fn(&record);
  std::pair<int32_t, int32_t> out{-98, -98};
  if (record.count == 8 && record.data) {
    const auto* pair = static_cast<const int32_t*>(record.data);
    out = {pair[0], pair[1]};
  }
  // The plug-in may have replaced the local id block with its own allocation; that allocation is
  // freed, but the local block is not.
  if (record.data != &idValue) std::free(record.data);
  return out;
}

void Plugin::Verb(const char* exportName, int32_t instance, const char* name) const {
  if (auto fn = reinterpret_cast<VerbFn>(Symbol(exportName))) fn(instance, name);
}

std::string Plugin::Text(const char* exportName, int32_t instance, int32_t a, int32_t b, int32_t c) const {
  auto fn = reinterpret_cast<TextExportFn>(Symbol(exportName));
  // Placeholder strings let tests tell a missing export from a null result.
  if (!fn) return "<missing>";
  char* text = fn(instance, a, b, c);
  std::string out = text ? text : "<null>";
  // The returned text is freed here after it has been copied.
  std::free(text);
  return out;
}

std::string Utf8(const std::wstring& text) { return sis::WideToUtf8(text); }

std::string PluginDir() { return SIS_TEST_PLUGIN_DIR; }

RecordingBackend::RecordingBackend() { sis::SetBackend(this); }
RecordingBackend::~RecordingBackend() { sis::SetBackend(nullptr); }

int RecordingBackend::MessageBox(sis::BoxKind kind, const std::wstring& text) {
  events.push_back(std::string("MSGBOX ") + sis::BoxKindName(kind) + " " + Utf8(text));
  if (onBox) onBox(kind, text);
  // With no queued answers, question boxes get No and every other box kind gets OK.
  if (boxAnswers.empty()) return kind == sis::BoxKind::Question ? sis::kIdNo : sis::kIdOk;
  int answer = boxAnswers.front();
  boxAnswers.pop_front();
  return answer;
}

std::vector<std::string> RecordingBackend::With(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  }
  return out;
}

int RecordingBackend::RunModal(sis::Dialog& dialog) {
  events.push_back("DIALOG " + std::to_string(dialog.ActivePane()->TemplateId()) + " " + Utf8(dialog.Title()));
  if (onModal) onModal(dialog);
  // Dialogs the callback left open are ended with Cancel, so modal code always returns.
  if (!dialog.IsEnded()) dialog.EndDialog(sis::kIdCancel);
  return 0;
}

void RecordingBackend::WindowShown(sis::Dialog& dialog) {
  // Report windows log their title and one ROW event per list item instead of a DIALOG line.
  if (int32_t list = dialog.ReportListId()) {
    events.push_back("REPORT " + Utf8(dialog.Title()));
    if (sis::Control* c = dialog.Item(list)) {
      for (int32_t i = 0; i < c->ItemCount(); ++i) events.push_back("ROW " + Utf8(c->ItemText(i)));
    }
    return;
  }
  events.push_back("DIALOG " + std::to_string(dialog.TemplateId()) + " " + Utf8(dialog.Title()));
}

void RecordingBackend::WindowHidden(sis::Dialog& dialog) {
  if (dialog.ReportListId()) events.push_back("REPORT-HIDDEN " + Utf8(dialog.Title()));
}

bool RecordingBackend::FileOpen(const std::wstring& title, const std::wstring&, std::string&) {
  events.push_back("FILEOPEN " + Utf8(title));
  return false;
}

}  // namespace sis::testing

// The host entry the plug-ins bind to at library start.
SIS_HOST_ENTRY int32_t SIS_STDCALL ACTIONDLL(int32_t instance, int32_t code, const char* name, HostBuffer* io) {
  sis::testing::TestHost* host = sis::testing::TestHost::Current();
  // Returns -1 when no TestHost exists, such as before a test creates one.
  if (!host) return -1;
  return host->Dispatch(instance, code, name, io);
}
