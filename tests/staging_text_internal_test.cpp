// The thread's staging string: lent empty to one document at a time, its capacity kept for the
// next one up to a bound, and a string of its own for a document nested inside another; the
// piece of storage a document built in pieces leaves for the next one.
#include "writer/staging_text.h"

#include "test_support.h"

#include <grove/writer.h>

#include <string>
#include <thread>

namespace {

using Json::detail::StagingText;
using Json::detail::TextSink;

std::string patternText(std::size_t length) {
  std::string text(length, '\0');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 23);
  return text;
}

// Builds `patternText(length)` byte by byte through a sink over the staging text and its
// pieces, as the string writers do, and returns what the staging text gives; `*keptBefore` is
// the size of the piece the document found kept.
std::string buildInPieces(std::size_t length, std::size_t* keptBefore) {
  StagingText staging;
  *keptBefore = staging.pieces()->keptSize();
  {
    TextSink sink(staging.text(), nullptr, staging.pieces());
    for (std::size_t i = 0; i < length; ++i) sink.put(static_cast<char>('a' + i % 23));
  }
  return staging.take();
}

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

TEST(StagingText, ADocumentInPiecesLeavesAPieceForTheNextWithinBounds) {
  constexpr std::size_t kLong = std::size_t{3} << 20;  // beyond a new piece
  struct Case {
    std::size_t length;
    std::size_t keptAtLeast;
    std::size_t keptAtMost;
  };
  const Case cases[] = {
      {1000, StagingText::kAlwaysKept, StagingText::kAlwaysKept},
      {200000, 200000, 200000 + 200000 / 8},
      {kLong, kLong, kLong + kLong / 8},  // outgrows the kept piece
      {kLong - 1, kLong, kLong + kLong / 8},
      {10, StagingText::kAlwaysKept, StagingText::kAlwaysKept},  // much smaller: given back
      {0, StagingText::kAlwaysKept, StagingText::kAlwaysKept},
      {StagingText::kKeptCapacity + 1, 0, 0},  // too long to keep anything
      {500, StagingText::kAlwaysKept, StagingText::kAlwaysKept},
  };
  std::size_t kept = 0;
  buildInPieces(0, &kept);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(buildInPieces(c.length, &kept), patternText(c.length));
    std::size_t keptAfter = 0;
    EXPECT_EQ(buildInPieces(c.length, &keptAfter), patternText(c.length)) << "again";
    EXPECT_GE(keptAfter, c.keptAtLeast);
    EXPECT_LE(keptAfter, c.keptAtMost);
  }
  StagingText staging;
  EXPECT_LE(staging.text().capacity(), StagingText::kAlwaysKept)
      << "the string's storage is given back once the piece serves such documents";
}

TEST(StagingText, TextBeforeTheKeptPieceComesFirst) {
  std::size_t kept = 0;
  buildInPieces(1000, &kept);
  StagingText staging;
  staging.text() = "head:";
  {
    TextSink sink(staging.text(), nullptr, staging.pieces());
    EXPECT_EQ(sink.position(), 5u);
    EXPECT_EQ(sink.lastByte(), ':');
    sink.put("tail", 4);
  }
  EXPECT_EQ(staging.take(), "head:tail");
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
