// The thread's staging string: lent empty to one document at a time, its capacity kept for the
// next one up to a bound, and a string of its own for a document nested inside another.
#include "writer/staging_text.h"

#include "test_support.h"

#include <grove/writer.h>

#include <string>
#include <thread>

namespace {

using Json::detail::StagingText;

TEST(StagingText, IsLentEmptyAndKeepsItsCapacityWithinBounds) {
  const char* kept = nullptr;
  {
    StagingText staging;
    staging.text().assign(1000, 'x');
    kept = staging.text().data();
    EXPECT_EQ(staging.take(), std::string(1000, 'x'));
  }
  {
    StagingText staging;
    EXPECT_EQ(staging.text(), "");
    EXPECT_EQ(staging.text().data(), kept) << "the storage is reused";
    staging.text().assign(StagingText::kKeptCapacity + 1, 'y');
  }
  {
    StagingText staging;
    EXPECT_EQ(staging.text(), "");
    EXPECT_LE(staging.text().capacity(), StagingText::kKeptCapacity) << "large storage is freed";
    staging.text().assign(StagingText::kKeptCapacity / 2, 'z');
  }
  std::size_t bigCapacity = 0;
  {
    StagingText staging;
    bigCapacity = staging.text().capacity();
    EXPECT_GE(bigCapacity, StagingText::kKeptCapacity / 2) << "kept within the bound";
    staging.text().assign(10, 'w');
  }
  StagingText staging;
  EXPECT_LT(staging.text().capacity(), bigCapacity)
      << "freed once the documents are much smaller than the storage";
}

TEST(StagingText, ANestedDocumentGetsAStringOfItsOwn) {
  StagingText outer;
  outer.text() = "outer";
  {
    StagingText inner;
    EXPECT_NE(&inner.text(), &outer.text());
    inner.text() = "inner";
    // Writing a whole document while the staging string is held builds it apart as well.
    EXPECT_EQ(Json::FastWriter().write(Json::Value(1)), "1\n");
    EXPECT_EQ(inner.take(), "inner");
  }
  EXPECT_EQ(outer.take(), "outer");
}

TEST(StagingText, EachThreadHasItsOwn) {
  StagingText here;
  here.text() = "here";
  std::string there;
  std::thread([&there] {
    StagingText staging;
    staging.text() = "there";
    there = staging.take();
  }).join();
  EXPECT_EQ(there, "there");
  EXPECT_EQ(here.take(), "here");
}

}  // namespace
