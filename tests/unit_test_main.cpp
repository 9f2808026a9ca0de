// The unit tests' main. Each run of the program (ctest starts one for each test) has a home of
// its own, an empty scratch folder, and none of the user's other folders of settings, caches
// and state, so that no test reads or writes those of whoever runs them; the folder goes at the
// end.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string home = (std::filesystem::temp_directory_path() / "bxq-test-home.XXXXXX").string();
  if (::mkdtemp(home.data()) == nullptr) {
    std::perror("unit_tests: a scratch home");
    return 1;
  }
  ::setenv("HOME", home.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) ::unsetenv(name);
  int status = RUN_ALL_TESTS();
  std::error_code left_as_it_is;
  std::filesystem::remove_all(home, left_as_it_is);
  return status;
}
