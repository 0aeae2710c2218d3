// The page sends each key as one word of its own: blanks inside it belong to the key.
#include <gtest/gtest.h>

#include "emulator/run/keys.h"

namespace {

// ParseKey takes the whole word as it stands: after text: even a single blank is content, while a
// blank before or after a key's name, a capital letter or an argument to power makes it no key.
TEST(ServedKeys, AWordIsOneKeyBlanksAndQuotesIncluded) {
  const auto text = tsemu::ParseKey("text:two \"quoted\" words");
  ASSERT_TRUE(text);
  EXPECT_EQ(std::get<tsemu::TypeText>(*text).text, u"two \"quoted\" words");
  const auto blank = tsemu::ParseKey("text: ");
  ASSERT_TRUE(blank);
  EXPECT_EQ(std::get<tsemu::TypeText>(*blank).text, u" ");
  for (const char* word : {"", "down action", " down", "Down", "power:on", "restart now"}) {
    EXPECT_FALSE(tsemu::ParseKey(word)) << word;
  }
}

TEST(ServedKeys, PowerAndRestartAreKeysOnEveryPath) {
  EXPECT_TRUE(std::holds_alternative<tsemu::TogglePower>(*tsemu::ParseKey("power")));
  EXPECT_TRUE(std::holds_alternative<tsemu::RestartHome>(*tsemu::ParseKey("restart")));
  std::string error;
  // ParseKeys splits a line into several keys; the third being power again shows that repeats stay
  // and order holds.
  const auto keys = tsemu::ParseKeys("power restart power", error);
  ASSERT_TRUE(keys) << error;
  ASSERT_EQ(keys->size(), 3u);
  EXPECT_TRUE(std::holds_alternative<tsemu::TogglePower>((*keys)[2]));
}

}  // namespace
