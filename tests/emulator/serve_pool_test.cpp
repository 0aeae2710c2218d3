// The server's bound on its connections: at the bound, the connection idle longest makes room
// for a new one, and a connection that is answering is never closed for another.
#include <gtest/gtest.h>

#include "emulator/serve/connection_pool.h"

namespace {

struct Connection : tsemu::PooledConnection {
  void Close() override { closed = true; }
  bool closed = false;
};

TEST(ConnectionPool, AtItsBoundTheLongestIdleMakesRoomAndNoBusyOneDoes) {
  tsemu::ConnectionPool pool(3);
  Connection first, second, third, fourth;
  for (Connection* connection : {&first, &second, &third}) {
    ASSERT_TRUE(pool.MakeRoom());
    pool.Enter(*connection);
  }
  pool.BecomeIdle(second);
  pool.BecomeIdle(first);
  pool.BecomeIdle(third);
  pool.BecomeBusy(third);  // its request came
  EXPECT_TRUE(pool.MakeRoom());
  EXPECT_TRUE(second.closed) << "idle longest";
  EXPECT_FALSE(first.closed || third.closed);
  pool.Enter(fourth);
  EXPECT_EQ(pool.Open(), 3u);

  pool.BecomeBusy(first);
  EXPECT_FALSE(pool.MakeRoom()) << "every connection is answering";
  EXPECT_FALSE(first.closed || third.closed || fourth.closed);
  pool.Leave(second);  // the closed one ends later, and is not counted twice
  EXPECT_EQ(pool.Open(), 3u);
  pool.Leave(fourth);
  EXPECT_TRUE(pool.MakeRoom());
  EXPECT_FALSE(first.closed || third.closed);
}

}  // namespace
