// The names generated from a script find its entries in the data compiled
// from it; an included script's names are those of its own header.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel_ids.h"
#include "shared_ids.h"
#include "sis/platform/resource_data.h"

// Every helper dereferences this pointer without a check, so it must not return null.
const SisResourceData* NamesResources();

namespace {

// Linear search of the string table, in which the first entry with the id wins; an absent id
// yields "(none)", so a missing name shows up as a failed comparison rather than a crash.
std::string Text(int32_t id) {
  const SisResourceData& data = *NamesResources();
  for (int32_t i = 0; i < data.stringCount; ++i) {
    if (data.strings[i].id == id) return data.strings[i].text;
  }
  return "(none)";
}

// Searches every dialog carrying the wanted id, not just the first, and returns the first control
// with a matching id, or null when none has it.
const SisControlEntry* Control(int32_t dialog, int32_t id) {
  const SisResourceData& data = *NamesResources();
  for (int32_t i = 0; i < data.dialogCount; ++i) {
    if (data.dialogs[i].id != dialog) continue;
    for (int32_t c = 0; c < data.dialogs[i].controlCount; ++c) {
      if (data.dialogs[i].controls[c].id == id) return &data.dialogs[i].controls[c];
    }
  }
  return nullptr;
}

TEST(ResourceNames, TextsAreTheNamedEntries) {
  const struct {
    int32_t id;
    const char* text;
  } cases[] = {
      {probe::res::kHello, "Hello"},
      {probe::res::kHelp, "Help"},
      {probe::shared::kSharedText, "Shared text"},
  };
  // Streaming the id names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(Text(c.id), c.text) << c.id;
}

// kEntries is expected in both kPanel and kSettingsPage, so one control id shared by two templates
// must be found in each of them.
TEST(ResourceNames, ControlsAreInEveryTemplateNamingThem) {
  using namespace probe::res;
  using namespace probe::shared;
  const struct {
    int32_t dialog, id;
    const char* kind;
  } cases[] = {
      {kPanel, kEntries, "list"},
      {kPanel, kOk, "button"},
      {kSettingsPage, kEntries, "list"},
      {kSettingsPage, kValue, "edit"},
      {kSharedWindow, kSharedList, "list"},
      {kSharedWindow, kSharedClose, "button"},
  };
  for (const auto& c : cases) {
    const SisControlEntry* control = Control(c.dialog, c.id);
    ASSERT_NE(control, nullptr) << c.dialog << " " << c.id;
    EXPECT_STREQ(control->kind, c.kind) << c.dialog << " " << c.id;
  }
}

TEST(ResourceNames, PicturesAreTheNamedEntries) {
  const SisResourceData& data = *NamesResources();
  // ASSERT stops the test before pictures[0] would be read from an empty table.
  ASSERT_EQ(data.pictureCount, 1);
  EXPECT_EQ(data.pictures[0].id, probe::res::kDot);
  EXPECT_EQ(data.pictures[0].size, 5u);
  // The bytes are compared by length, not as a C string, because the entry holds raw bytes after
  // its "BM" prefix.
  EXPECT_EQ(std::memcmp(data.pictures[0].data, "BM\1\2\3", 5), 0);
}

}  // namespace
