// Message composition and the fixed host error texts.
#include "fixture.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/framework_ids.h"
#include "sis/framework/messages.h"
#include "sis/framework/trimset_access.h"

namespace sis::testing {
namespace {

using Messages = FrameworkTest;

// Codes 1 to 5 and -1 each have their own text; any other code, here 6, 7 and -2, gives the
// unknown error text.
TEST_F(Messages, HostErrorsShowOneOfSevenFixedTexts) {
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {
      {1, "Action canceled\nDll data error"},        {2, "Action canceled\nDll target error"},
      {3, "Action canceled\nDll action error"},      {4, "Action canceled\nAcces rights too low"},
      {5, "Action canceled\nDll transfert error"},   {-1, "Action canceled\nDravix internal error"},
      {7, "Action canceled\nUnknown error"},         {6, "Action canceled\nUnknown error"},
      {-2, "Action canceled\nUnknown error"},
  };
  // Host access for instance 9 over the fixture's link.
  TrimsetAccess access(link, 9);
  for (const auto& c : cases) {
    // Cleared per case so Boxes holds only this code's box.
    ui.events.clear();
    access.ShowHostError(c.code);
    EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorBox(c.text)}) << c.code;
  }
}

TEST_F(Messages, BoxesStartWithTheMachineAndJoinLinesWithLineBreaks) {
  // Compose concatenates the pieces as given, so a "\n" piece is the only separator here.
  EXPECT_EQ(Compose({L"a", L"\n", L"b"}), L"a\nb");
  // The event starts with the box kind in lower case and the title, then each line after a line
  // break.
  ShowMessage(BoxKind::Question, L"Rig", {L"first", L"second"});
  // The id variant looks each resource id up as text before joining, exactly as with literal
  // lines.
  ShowMessageIds(BoxKind::Information, L"Rig", {sis::res::kFinalTransmissionError, sis::res::kActionAborted});
  ShowMessageIds(BoxKind::Warning, L"Rig", {res::kDefaultTitle});
  EXPECT_EQ(ui.events, (std::vector<std::string>{"MSGBOX question Rig\nfirst\nsecond",
                                                 "MSGBOX information Rig\nFinal transmission error\nAction aborted",
                                                 "MSGBOX warning Rig\nProbe configuration"}));
}

}  // namespace
}  // namespace sis::testing
