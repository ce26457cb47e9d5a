// The library loads with dlopen (no static TLS) and works from the module that loaded it.
#include "plugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

using Rewrite = decltype(&grovePluginRewrite);

TEST(Dlopen, AModuleUsingTheLibraryLoadsAndRuns) {
  void* module = dlopen(GROVE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto rewrite = reinterpret_cast<Rewrite>(dlsym(module, "grovePluginRewrite"));
  ASSERT_NE(rewrite, nullptr) << dlerror();
  char out[1024];
  ASSERT_GT(rewrite("{\"b\": [1, 2], \"a\": true}", out, sizeof out), 0);
  std::string expected = "{\"a\":true,\"added\":[";
  for (int i = 0; i < 100; ++i) expected += (i ? "," : "") + std::to_string(i);
  expected += "],\"b\":[1,2]}";
  EXPECT_EQ(std::string(out), expected);
  EXPECT_EQ(rewrite("[1,", out, sizeof out), -1);
  EXPECT_EQ(dlclose(module), 0);
}

}  // namespace
