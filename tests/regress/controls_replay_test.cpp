// The controls file reader over every input kept from fuzzing it.
#include <gtest/gtest.h>

#include "fuzz/controls_case.h"
#include "tests/regress/replay_support.h"

namespace {
TEST(ControlsReplay, KeptInputsKeepEveryRule) {
  const auto inputs = replay::StoredInputs("controls");
  ASSERT_GE(inputs.size(), 8U);
  for (const auto& [name, bytes] : inputs)
    EXPECT_EQ(RunControlsCase(replay::Bytes(bytes), bytes.size()), "") << name;
}
}  // namespace
