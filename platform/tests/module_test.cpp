/*
 * Tests the resource module: guards that make a module current and restore the previous one on
 * exit, and string and version lookups that follow a loaded satellite and fall back when it is
 * unloaded. A further test covers satellites refused because they are truncated, are not a file,
 * or belong to another resource set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sis/platform/library_file.h"
#include "sis/platform/module.h"

const SisResourceData* ProbeResources();

namespace sis {
namespace {

TEST(Module, GuardsNestAndRestoreTheResourceSource) {
  ResourceModule outer(ProbeResources(), nullptr);
  ResourceModule inner(ProbeResources(), nullptr);
  ASSERT_TRUE(inner.LoadSatellite(PROBE_SATELLITE));
  // With no guard active there is no current module, and a string lookup gives an empty string.
  EXPECT_EQ(CurrentModule(), nullptr);
  EXPECT_EQ(LoadString(10), L"");
  {
    ModuleStateGuard g1(outer);
    EXPECT_EQ(LoadString(10), L"Hello");
    {
      ModuleStateGuard g2(inner);  // another plug-in called from a modal loop
      EXPECT_EQ(LoadString(10), L"Bonjour");
      // The literal is split after \xE9 so that the following "d" is not read as part of the hex
      // escape.
      EXPECT_EQ(LoadStringAnsi(300), "Aide de la zone d'\xE9" "dition");
    }
    // Leaving the inner scope puts the outer module back as current.
    EXPECT_EQ(CurrentModule(), &outer);
    EXPECT_EQ(LoadString(11), L"Line one\nLine two");
    EXPECT_FALSE(HasString(12));
  }
  EXPECT_EQ(CurrentModule(), nullptr);
}

TEST(Module, VersionComesFromTheCurrentResources) {
  ResourceModule module(ProbeResources(), nullptr);
  EXPECT_EQ(module.ReadVersion().productVersion, 0x00010002);
  EXPECT_EQ(module.ReadVersion().language, 1033);
  // A failed load leaves the module without a satellite.
  EXPECT_FALSE(module.LoadSatellite("/nonexistent/probeFRA.so"));
  EXPECT_FALSE(module.HasSatellite());
  ASSERT_TRUE(module.LoadSatellite(PROBE_SATELLITE));
  // While the satellite is loaded its language replaces the base's, and the current path is the
  // satellite's file. Unloading brings back 1033.
  EXPECT_EQ(module.ReadVersion().language, 1036);
  EXPECT_EQ(module.CurrentPath(), PROBE_SATELLITE);
  module.UnloadSatellite();
  EXPECT_EQ(module.ReadVersion().language, 1033);

  ResourceModule bare(nullptr, nullptr);
  // A module with no resource data reports -1 for both fields.
  EXPECT_EQ(bare.ReadVersion().productVersion, -1);
  EXPECT_EQ(bare.ReadVersion().language, -1);
}

TEST(Module, LocaleAbbreviations) {
  EXPECT_EQ(LocaleAbbreviation(1036), "FRA");
  // An unknown locale gives an empty abbreviation.
  EXPECT_EQ(LocaleAbbreviation(12345), "");
}

}  // namespace
}  // namespace sis

namespace sis {
namespace {

// A satellite cut short is refused before the loader maps it; so is another
// library's satellite.
TEST(Module, DamagedOrForeignSatellitesAreRefused) {
  const std::string dir = ::testing::TempDir() + "/sis_platform_satellites";
  std::filesystem::create_directories(dir);
  std::ifstream in(PROBE_SATELLITE, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file longer than 4096 bytes makes every length in the loop below a true truncation.
  ASSERT_GT(whole.size(), 4096u);
  std::string why;
  EXPECT_TRUE(CheckLibraryFile(PROBE_SATELLITE, why)) << why;
  // Each prefix, from 10 bytes up to one byte short of the whole file, must fail both the file
  // check and the satellite load.
  for (size_t length : {size_t{10}, size_t{100}, size_t{1024}, size_t{4096}, whole.size() / 2, whole.size() - 1}) {
    const std::string path = dir + "/cut" + std::to_string(length) + ".so";
    std::ofstream(path, std::ios::binary) << whole.substr(0, length);
    EXPECT_FALSE(CheckLibraryFile(path, why)) << length;
    ResourceModule module(ProbeResources(), nullptr);
    EXPECT_FALSE(module.LoadSatellite(path)) << length;
    EXPECT_FALSE(module.HasSatellite());
  }
  // A directory fails the check, and the reason is given in why.
  EXPECT_FALSE(CheckLibraryFile(dir, why));
  EXPECT_EQ(why, "not a regular file");

  const SisStringEntry strings[] = {{1, "one"}};
  // Resource data with the right magic but other content: the probe's satellite is refused for it,
  // yet accepted for the probe's own resources.
  const SisResourceData other{kSisResourceMagic, strings, 1, nullptr, 0, nullptr, 0, nullptr};
  ResourceModule foreign(&other, nullptr);
  EXPECT_FALSE(foreign.LoadSatellite(PROBE_SATELLITE));
  ResourceModule own(ProbeResources(), nullptr);
  EXPECT_TRUE(own.LoadSatellite(PROBE_SATELLITE));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sis
