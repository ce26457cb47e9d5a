// The fuzz target bodies, shared by the libFuzzer drivers and the test that replays regressions.
#ifndef GROVE_FUZZ_TARGETS_H
#define GROVE_FUZZ_TARGETS_H

#include <grove/grove.h>

#include "error_text.h"
#include "event_support.h"
#include "reader_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace grove_fuzz {

/// A broken guarantee. The drivers let it escape, so libFuzzer reports the input; the
/// regression test reports its message.
class Finding : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline void require(bool condition, const std::string& what) {
  if (!condition) throw Finding(what);
}

/// The one exception a reader may raise on input of the fuzzers' sizes.
inline void requireStackLimitError(const Json::RuntimeError& error) {
  require(std::string(error.what()) == "Exceeded stackLimit in readValue().",
          std::string("unexpected RuntimeError: ") + error.what());
}

/// The limit's position lies in the text and its message is the one limit fuzzed inputs reach.
inline void requireLocatedLimit(const Json::ParseLimitError& error, std::ptrdiff_t length) {
  requireStackLimitError(error);
  require(error.code() == Json::ReaderErrorCode::stackLimitExceeded, "another limit code");
  const Json::TextPosition& where = error.position();
  require(0 <= where.offset && where.offset <= length && where.line >= 1 && where.column >= 0,
          "a limit located outside the text");
}

/// Every value of the tree has -1 <= start <= limit <= length: a dropped null placeholder
/// stands on the byte before its separator, which may be the first byte of the document.
inline void requireOffsetsWithin(const Json::Value& root, std::ptrdiff_t length) {
  std::vector<const Json::Value*> pending{&root};
  while (!pending.empty()) {
    const Json::Value& value = *pending.back();
    pending.pop_back();
    const std::ptrdiff_t start = value.getOffsetStart();
    const std::ptrdiff_t limit = value.getOffsetLimit();
    require(-1 <= start && start <= limit && limit <= length,
            "offsets " + std::to_string(start) + ".." + std::to_string(limit) +
                " outside a document of " + std::to_string(length) + " bytes");
    for (const Json::Value& child : value) pending.push_back(&child);
  }
}

/// Text that tells apart every two trees that differ in content or comments.
inline std::string exactText(const Json::Value& root) {
  // One writer for every call: the sequence target writes each document of many readers.
  static const std::unique_ptr<Json::StreamWriter> writer = [] {
    Json::StreamWriterBuilder builder;
    builder["useSpecialFloats"] = true;
    builder["emitUTF8"] = true;
    return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
  }();
  std::ostringstream out;
  writer->write(root, &out);
  return out.str();
}

/// Writing whatever a reader built, even after an error, must succeed.
inline void writeWithEveryWriter(const Json::Value& root) {
  Json::StreamWriterBuilder builder;
  Json::writeString(builder, root);
  Json::FastWriter().write(root);
  Json::StyledWriter().write(root);
  std::ostringstream out;
  Json::StyledStreamWriter().write(out, root);
}

/// Reader settings from the first three bytes: bytes 0 and 1 switch the twelve flags, the low
/// 3 bits of byte 2 pick the nesting limit.
inline void fuzzedSettings(const std::uint8_t* data, Json::CharReaderBuilder& builder) {
  static const char* const kFlags[] = {"collectComments",
                                       "allowComments",
                                       "allowTrailingCommas",
                                       "strictRoot",
                                       "allowDroppedNullPlaceholders",
                                       "allowNumericKeys",
                                       "allowSingleQuotes",
                                       "failIfExtra",
                                       "rejectDupKeys",
                                       "allowSpecialFloats",
                                       "skipBom",
                                       "strictRfc8259"};
  static const unsigned kStackLimits[] = {0, 1, 2, 3, 10, 100, 1000, 10000000};
  const unsigned flags = data[0] | unsigned(data[1]) << 8;
  for (unsigned i = 0; i < sizeof kFlags / sizeof kFlags[0]; ++i) {
    builder[kFlags[i]] = ((flags >> i) & 1u) != 0;
  }
  builder["stackLimit"] = kStackLimits[data[2] & 7u];
}

/// The configurable reader. Bytes 0 and 1 switch the twelve flags, byte 2 picks the nesting
/// limit (low 3 bits) and whether an error string is passed (bit 3); the rest is the document.
inline void fuzzCharReader(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  Json::CharReaderBuilder builder;
  fuzzedSettings(data, builder);
  const bool withErrors = (data[2] & 8u) == 0;
  const char* begin = reinterpret_cast<const char*>(data) + 3;
  const char* end = reinterpret_cast<const char*>(data) + size;

  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors = "previous text";
  bool ok = false;
  try {
    ok = reader->parse(begin, end, &root, withErrors ? &errors : nullptr);
  } catch (const Json::ParseLimitError& error) {
    requireLocatedLimit(error, end - begin);
    require(errors == "previous text", "the error string changed although the parse threw");
    return;
  }
  if (withErrors) {
    require(ok == errors.empty(), "the error text disagrees with the result");
    require(ok || errors.compare(0, 7, "* Line ") == 0, "error text not in blocks: " + errors);
  }
  requireOffsetsWithin(root, end - begin);

  // The reader starts afresh on every parse. The trees are compared as text with comments,
  // since NaN never compares equal.
  Json::Value again;
  std::string errorsAgain;
  require(reader->parse(begin, end, &again, &errorsAgain) == ok, "a second parse disagrees");
  require(exactText(again) == exactText(root), "a second parse built another tree");
  if (withErrors) require(errorsAgain == errors, "a second parse gave other errors");

  // The records are the same errors as the text, each within the document.
  std::vector<Json::ReaderError> records;
  Json::Value third;
  require(reader->parseStructured(begin, end, &third, &records) == ok, "the records' parse");
  require(grove_test::errorText(records) == errorsAgain,
          "records and text disagree: " + errorsAgain);
  for (const Json::ReaderError& record : records) {
    require(0 <= record.start.offset && record.start.offset <= record.offsetLimit &&
                record.offsetLimit <= end - begin,
            "a record outside the document: " + record.message);
  }

  // The RFC 8259 checks only ever reject: what passes them reads the same without them.
  if (ok && builder["strictRfc8259"].asBool()) {
    builder["strictRfc8259"] = false;
    const std::unique_ptr<Json::CharReader> loose(builder.newCharReader());
    Json::Value looseRoot;
    require(loose->parse(begin, end, &looseRoot, nullptr), "rejected without the RFC 8259 checks");
    require(exactText(looseRoot) == exactText(root), "the RFC 8259 checks built another tree");
  }

  writeWithEveryWriter(root);
}

/// What one way of reading a text gave: the verdict, the errors as text and offsets, a limit's
/// message and position.
struct ReadOutcome {
  bool ok = false;
  std::string errors;
  std::string limit;
};

template <typename Read>
ReadOutcome readOutcome(Read read) {
  ReadOutcome outcome;
  std::vector<Json::ReaderError> records;
  try {
    outcome.ok = read(records);
  } catch (const Json::ParseLimitError& error) {
    outcome.limit = std::string(error.what()) + " at " + std::to_string(error.position().offset);
    return outcome;
  }
  outcome.errors = grove_test::errorText(records);
  for (const Json::ReaderError& record : records) {
    outcome.errors += std::to_string(record.start.offset) + ".." +
                      std::to_string(record.offsetLimit) + " " +
                      std::to_string(record.detail.offset) + "\n";
  }
  return outcome;
}

inline void requireSameOutcome(const ReadOutcome& tree, const ReadOutcome& other,
                               const std::string& how) {
  require(tree.ok == other.ok, how + ": another verdict");
  require(tree.limit == other.limit, how + ": another limit: " + other.limit);
  require(tree.errors == other.errors, how + ": other errors: " + other.errors);
}

/// The event reader against the tree reader: settings from the first three bytes as for the
/// configurable reader, byte 2's bit 3 picks a stream buffer of 64 bytes or 64 KiB; the rest is
/// the document. Events built into a tree give the tree parse's tree when the text is accepted,
/// and the verdict, errors and limits are the same for events and checks, from the bytes and
/// from a stream.
inline void fuzzEventReader(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  Json::CharReaderBuilder builder;
  fuzzedSettings(data, builder);
  const std::size_t bufferSize = (data[2] & 8u) != 0 ? 64 : 65536;
  const char* begin = reinterpret_cast<const char*>(data) + 3;
  const char* end = reinterpret_cast<const char*>(data) + size;
  const std::string text(begin, end);

  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::EventReader events(builder);
  Json::Value tree;
  const ReadOutcome expected = readOutcome([&](std::vector<Json::ReaderError>& records) {
    return reader->parseStructured(begin, end, &tree, &records);
  });
  const auto eventsFrom = [&](bool stream, grove_test::TreeFromEvents& built) {
    return readOutcome([&](std::vector<Json::ReaderError>& records) {
      std::istringstream in(text);
      const bool ok =
          stream ? events.parse(in, built, bufferSize) : events.parse(begin, end, built);
      records = events.errors();
      return ok;
    });
  };
  for (const bool stream : {false, true}) {
    const std::string how = stream ? "streamed events" : "events";
    grove_test::TreeFromEvents built;
    requireSameOutcome(expected, eventsFrom(stream, built), how);
    if (expected.ok) {
      const std::string difference = grove_test::treeDifference(tree, built.root);
      require(difference.empty(), how + " built another tree: " + difference);
    }
    requireSameOutcome(expected, readOutcome([&](std::vector<Json::ReaderError>& records) {
                         std::istringstream in(text);
                         const bool ok =
                             stream ? events.check(in, bufferSize) : events.check(begin, end);
                         records = events.errors();
                         return ok;
                       }),
                       stream ? "streamed check" : "check");
  }
}

/// The legacy reader. Byte 0: the four features (bits 0-3), whether comments are collected
/// (bit 4) and the form of `parse` (bits 5-6: range, string, stream); the rest is the document.
inline void fuzzLegacyReader(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  Json::Features features;
  features.allowComments_ = (data[0] & 1u) != 0;
  features.strictRoot_ = (data[0] & 2u) != 0;
  features.allowDroppedNullPlaceholders_ = (data[0] & 4u) != 0;
  features.allowNumericKeys_ = (data[0] & 8u) != 0;
  const bool collectComments = (data[0] & 16u) != 0;
  const unsigned form = (data[0] >> 5) & 3u;
  const char* begin = reinterpret_cast<const char*>(data) + 1;
  const char* end = reinterpret_cast<const char*>(data) + size;

  Json::Reader reader(features);
  Json::Value root;
  bool ok = false;
  try {
    if (form == 1) {
      ok = reader.parse(std::string(begin, end), root, collectComments);
    } else if (form == 2) {
      std::istringstream in(std::string(begin, end));
      ok = reader.parse(in, root, collectComments);
    } else {
      ok = reader.parse(begin, end, root, collectComments);
    }
  } catch (const Json::RuntimeError& error) {
    requireStackLimitError(error);
    return;
  }
  const std::ptrdiff_t length = end - begin;
  require(ok == reader.good(), "good() disagrees with the result");
  require(ok == reader.getFormattedErrorMessages().empty(), "error text disagrees");
  const std::vector<Json::Reader::StructuredError> records = reader.getStructuredErrors();
  require(ok == records.empty(), "error records disagree with the result");
  for (const Json::Reader::StructuredError& record : records) {
    require(0 <= record.offsetStart && record.offsetStart <= record.offsetLimit &&
                record.offsetLimit <= length,
            "an error record outside the document: " + record.message);
  }
  requireOffsetsWithin(root, length);

  if (reader.pushError(root, "checked later", root)) {
    require(!reader.good(), "a pushed error left the reader good");
    const std::string text = reader.getFormattedErrorMessages();
    require(text.find("checked later") != std::string::npos, "the pushed error is not listed");
  }
  writeWithEveryWriter(root);
}

/// The line and column of every byte of `text` and of its end, counted here on their own: in
/// JSON Lines (`lineFeedsOnly`) LF alone ends a line; otherwise CR LF, CR and LF each do, and
/// the LF of a CR LF is column 0 of the line after it.
inline std::vector<Json::TextPosition> placesIn(const std::string& text, bool lineFeedsOnly) {
  std::vector<Json::TextPosition> places;
  places.reserve(text.size() + 1);
  Json::Int64 line = 1;
  std::ptrdiff_t lineStart = 0;
  for (std::ptrdiff_t i = 0; i <= std::ptrdiff_t(text.size()); ++i) {
    places.push_back(Json::TextPosition{i, line, i - lineStart + 1});
    if (i == std::ptrdiff_t(text.size())) break;
    const char c = text[std::size_t(i)];
    if (c == '\n' || (c == '\r' && !lineFeedsOnly)) {
      ++line;
      if (c == '\r' && i + 1 < std::ptrdiff_t(text.size()) && text[std::size_t(i) + 1] == '\n') {
        places.push_back(Json::TextPosition{++i, line, 0});
      }
      lineStart = i + 1;
    }
  }
  return places;
}

/// `where` lies in the text and has the line and column `placesIn` counted for it.
inline void requirePlaced(const Json::TextPosition& where,
                          const std::vector<Json::TextPosition>& places, const std::string& what) {
  require(0 <= where.offset && where.offset < std::ptrdiff_t(places.size()),
          what + " outside the input");
  const Json::TextPosition& counted = places[std::size_t(where.offset)];
  require(where.line == counted.line && where.column == counted.column,
          what + " at offset " + std::to_string(where.offset) + " is placed at " +
              std::to_string(where.line) + ":" + std::to_string(where.column) + ", counted " +
              std::to_string(counted.line) + ":" + std::to_string(counted.column));
}

/// What one `next` of a document reader gave: a document, the end, a limit passed, or the
/// stream's failure.
struct SequenceStep {
  enum Kind { document, ended, limit, failed } kind;
  std::string text;  // the value with its comments, or the limit's message
  std::string errors;
  Json::TextPosition position;
  std::ptrdiff_t offsetStart;
  std::ptrdiff_t offsetLimit;
  std::ptrdiff_t reach;  // the furthest byte the document or one of its errors ends at

  bool operator==(const SequenceStep& other) const {
    return kind == other.kind && text == other.text && errors == other.errors &&
           position.offset == other.position.offset && position.line == other.position.line &&
           position.column == other.position.column && offsetStart == other.offsetStart &&
           offsetLimit == other.offsetLimit;
  }
};

/// The next step of `reader`, with every position it reports checked against `places`, those
/// of the input after a skipped byte-order mark.
inline SequenceStep nextStep(Json::DocumentReader& reader,
                             const std::vector<Json::TextPosition>& places) {
  const std::ptrdiff_t length = std::ptrdiff_t(places.size()) - 1;
  Json::Value root;
  try {
    if (!reader.next(root)) return SequenceStep{SequenceStep::ended, "", "", {-1, 0, 0}, 0, 0, 0};
  } catch (const Json::ParseLimitError& error) {
    requireLocatedLimit(error, length);
    requirePlaced(error.position(), places, "a limit");
    return SequenceStep{SequenceStep::limit, error.what(), "", error.position(), 0, 0, 0};
  } catch (const std::runtime_error& error) {
    require(std::string(error.what()) == "read failed",
            std::string("unexpected exception: ") + error.what());
    return SequenceStep{SequenceStep::failed, "", "", {-1, 0, 0}, 0, 0, 0};
  }
  require(reader.good() == reader.errors().empty(), "good() disagrees with the records");
  require(grove_test::errorText(reader.errors()) == reader.formattedErrors(),
          "records and text disagree: " + reader.formattedErrors());
  requirePlaced(reader.position(), places, "a document");
  const std::ptrdiff_t start = root.getOffsetStart();
  const std::ptrdiff_t limit = root.getOffsetLimit();
  require(-1 <= start && start <= limit && limit <= length, "a document outside the input");
  std::ptrdiff_t reach = std::max(limit, reader.position().offset);
  for (const Json::ReaderError& error : reader.errors()) {
    requirePlaced(error.start, places, "an error");
    if (error.hasDetail) requirePlaced(error.detail, places, "an error's detail");
    require(error.start.offset <= error.offsetLimit && error.offsetLimit <= length,
            "an error record outside the input: " + error.message);
    reach = std::max(reach, error.offsetLimit);
  }
  return SequenceStep{SequenceStep::document,
                      exactText(root),
                      reader.formattedErrors(),
                      reader.position(),
                      start,
                      limit,
                      reach};
}

/// Document sequences. Byte 0: JSON Lines or concatenated documents (bit 0), a nesting limit of
/// 3 instead of 100 (bit 1), single quotes (bit 2), numeric member names (bit 3), comments
/// allowed and collected (bit 4), special floats (bit 5), dropped null placeholders (bit 6),
/// strict roots (bit 7); the rest is the input. Read from the range, and from streams that
/// hand out 1 byte, 61 bytes or random amounts per read into buffers of 0 (the smallest), 64,
/// 65, 97 and 4096 bytes, it must give the same documents, errors and positions, each where an
/// independent count of lines and columns puts it, and end. A stream that fails at its end
/// gives the range's documents up to where more bytes could have changed one, then its failure.
inline void fuzzSequence(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const unsigned options = data[0];
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = (options & 2u) != 0 ? 3 : 100;
  builder["allowSingleQuotes"] = (options & 4u) != 0;
  builder["allowNumericKeys"] = (options & 8u) != 0;
  builder["allowComments"] = (options & 16u) != 0;
  builder["collectComments"] = (options & 16u) != 0;
  builder["allowSpecialFloats"] = (options & 32u) != 0;
  builder["allowDroppedNullPlaceholders"] = (options & 64u) != 0;
  builder["strictRoot"] = (options & 128u) != 0;
  const bool lines = (options & 1u) != 0;
  const auto format =
      lines ? Json::DocumentReader::Format::jsonLines : Json::DocumentReader::Format::concatenated;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Offsets count after a skipped byte-order mark ("skipBom" is on).
  const std::string text = input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? input.substr(3) : input;
  const std::ptrdiff_t length = std::ptrdiff_t(text.size());
  const std::vector<Json::TextPosition> places = placesIn(text, lines);

  std::vector<SequenceStep> expected;
  Json::DocumentReader whole(builder, format, input.data(), input.data() + input.size());
  do {
    require(std::ptrdiff_t(expected.size()) <= length + 1, "more documents than bytes");
    expected.push_back(nextStep(whole, places));
    require(expected.back().kind != SequenceStep::failed, "a range failed");
  } while (expected.back().kind != SequenceStep::ended);

  // Random read sizes, the same for the same input.
  std::vector<std::size_t> randomPieces;
  std::uint32_t state = 2166136261u;
  for (const char c : input) state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
  for (int i = 0; i < 16; ++i) {
    state = state * 1103515245u + 12345u;
    randomPieces.push_back(1 + (state >> 16) % 200);
  }
  const std::vector<std::size_t> pieceSizes[] = {{1}, {61}, randomPieces};
  for (const std::vector<std::size_t>& pieces : pieceSizes) {
    for (const std::size_t bufferSize : {0, 64, 65, 97, 4096}) {
      grove_test::TrickleBuffer buffer(input, pieces);
      std::istream in(&buffer);
      Json::DocumentReader reader(builder, format, in, bufferSize);
      for (std::size_t i = 0; i < expected.size(); ++i) {
        require(nextStep(reader, places) == expected[i],
                "a stream of " + std::to_string(pieces[0]) + "-byte reads into " +
                    std::to_string(bufferSize) + " bytes differs from the range at step " +
                    std::to_string(i) + ": " + expected[i].text + expected[i].errors);
      }
    }
  }

  // Every document before the failure is returned when more bytes could not have changed it:
  // in JSON Lines, the lines ended by an LF; otherwise those that end well before it.
  grove_test::TrickleBuffer failing(input, randomPieces, true);
  std::istream in(&failing);
  Json::DocumentReader reader(builder, format, in, 64);
  std::size_t i = 0;
  for (;; ++i) {
    const SequenceStep step = nextStep(reader, places);
    if (step.kind == SequenceStep::failed) break;
    require(i < expected.size() && step == expected[i],
            "a failing stream differs from the range at step " + std::to_string(i));
    require(step.kind != SequenceStep::ended, "a failing stream ended without its failure");
    if (step.kind == SequenceStep::limit && !lines) return;  // the sequence ends there
  }
  require(nextStep(reader, places).kind == SequenceStep::ended, "more after the failure");
  for (; i < expected.size(); ++i) {
    const SequenceStep& lost = expected[i];
    if (lost.kind == SequenceStep::ended) continue;
    const bool complete =
        lines ? text.find('\n', std::size_t(lost.position.offset)) != std::string::npos
              : lost.kind == SequenceStep::document && lost.reach + 16 < length;
    require(!complete, "a failing stream lost step " + std::to_string(i) + ": " + lost.text);
  }
}

/// The text a writer that escapes bytes of 0x80 and above gives back when it is read: every
/// sequence that is not UTF-8 of a scalar value becomes U+FFFD, decoded as the writers do,
/// except the three bytes of a low surrogate, which stay; a broken sequence ends before the
/// first byte that is not a continuation byte.
inline std::string asWrittenWithEscapes(const std::string& bytes) {
  std::string text;
  const auto put = [&text](std::uint32_t code) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  constexpr std::uint32_t kReplacement = 0xFFFD;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::uint32_t lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t left = bytes.size() - i;
    const auto low6 = [&bytes, i](std::size_t k) {
      return std::uint32_t(static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    };
    std::size_t width = 1;
    std::uint32_t code = lead;
    if (lead >= 0x80 && lead <= 0xDF) {
      width = 2;
      if (left >= width) code = (lead & 0x1F) << 6 | low6(1);
      if (left >= width && code < 0x80) code = kReplacement;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      width = 3;
      if (left >= width) code = (lead & 0x0F) << 12 | low6(1) << 6 | low6(2);
      // An encoded low surrogate stays: it is written as its own escape.
      if (left >= width && (code < 0x800 || (code >= 0xD800 && code <= 0xDBFF))) {
        code = kReplacement;
      }
    } else if (lead >= 0xF0 && lead <= 0xF7) {
      width = 4;
      if (left >= width) {
        code = (lead & 0x07) << 18 | low6(1) << 12 | low6(2) << 6 | low6(3);
        code = code < 0x10000 ? kReplacement : 0x10000 + ((code - 0x10000) & 0xFFFFF);
      }
    } else if (lead >= 0xF8) {
      code = kReplacement;
    }
    if (left < width) {
      width = 1;
      code = kReplacement;
    }
    // A byte that is not a continuation byte ends the sequence before it, unconsumed.
    for (std::size_t k = 1; k < width; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
        width = k;
        code = kReplacement;
      }
    }
    put(code);
    i += width;
  }
  return text;
}

/// Comment text that a reader has collected from a writer's text and not yet attached: the
/// comments end to end, as the reader joins them, each line comment with the line feed that
/// ends it (the writers always break the line after one).
class CommentFlow {
 public:
  explicit CommentFlow(bool kept) : kept_(kept) {}
  bool kept() const { return kept_; }

  void add(const std::string& text) {
    pending_ += text;
    if (endsInLineComment(text)) pending_ += '\n';
  }
  /// What is pending, which the reader attaches to the next value it starts (or to the root
  /// at the end); nothing is pending afterwards.
  std::string take() { return std::move(pending_); }

 private:
  // Comment texts that a reader built are whole comments end to end.
  static bool endsInLineComment(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size();) {
      if (text.compare(i, 2, "/*") == 0) {
        const std::size_t close = text.find("*/", i + 2);
        i = close == std::string::npos ? text.size() : close + 2;
      } else if (text.compare(i, 2, "//") == 0) {
        const std::size_t lineEnd = text.find('\n', i + 2);
        if (lineEnd == std::string::npos) return true;
        i = lineEnd + 1;
      } else {
        ++i;
      }
    }
    return false;
  }

  bool kept_;
  std::string pending_;
};

/// The tree a writer's text reads back as: strings re-coded when the writer escapes bytes of
/// 0x80 and above, member names cut at their first NUL byte when it does that; members whose
/// written names coincide merge, the later replacing the earlier, as a reader does.
///
/// When `flow` keeps comments, they are placed as they read back. A before-comment, a same-line
/// comment and the root's after-comment stay where they are. Two placements have no text of
/// their own in JSON and move, with their text, to the next value in the text (as its
/// before-comment) or, when none follows, to the root's after-comment: the after-comment of a
/// value below the root, which stands between that value and the next, and a same-line block
/// comment holding a line feed, which a reader takes as a comment of lines of its own. Of
/// members that merge, the later's comments replace the earlier's where it has some.
inline Json::Value asWritten(const Json::Value& value, bool escapesNonAscii, bool cutsKeysAtNul,
                             CommentFlow& flow) {
  const auto text = [escapesNonAscii](const std::string& bytes) {
    return escapesNonAscii ? asWrittenWithEscapes(bytes) : bytes;
  };
  const auto comment = [&flow, &value](Json::CommentPlacement placement) {
    return flow.kept() ? value.getComment(placement) : std::string();
  };
  const std::string ownBefore = comment(Json::commentBefore);
  if (!ownBefore.empty()) flow.add(ownBefore);
  const std::string before = flow.take();

  Json::Value result;
  switch (value.type()) {
    case Json::stringValue:
      result = Json::Value(text(value.asString()));
      break;
    case Json::arrayValue:
      result = Json::Value(Json::arrayValue);
      for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        result[i] = asWritten(value[i], escapesNonAscii, cutsKeysAtNul, flow);
      }
      break;
    case Json::objectValue:
      result = Json::Value(Json::objectValue);
      for (auto it = value.begin(); it != value.end(); ++it) {
        std::string name = it.name();
        if (cutsKeysAtNul) name = name.substr(0, name.find('\0'));
        name = text(name);
        Json::Value member = asWritten(*it, escapesNonAscii, cutsKeysAtNul, flow);
        if (result.isMember(name)) {
          const Json::Value& earlier = result[name];
          for (const Json::CommentPlacement placement :
               {Json::commentBefore, Json::commentAfterOnSameLine}) {
            if (!member.hasComment(placement) && earlier.hasComment(placement)) {
              member.setComment(earlier.getComment(placement), placement);
            }
          }
        }
        result[name] = std::move(member);
      }
      break;
    default:
      result.copyPayload(value);
      break;
  }

  if (!before.empty()) result.setComment(before, Json::commentBefore);
  const std::string sameLine = comment(Json::commentAfterOnSameLine);
  if (sameLine.compare(0, 2, "/*") == 0 && sameLine.find('\n') != std::string::npos) {
    flow.add(sameLine);
  } else if (!sameLine.empty()) {
    result.setComment(sameLine, Json::commentAfterOnSameLine);
  }
  const std::string after = comment(Json::commentAfter);
  if (!after.empty()) flow.add(after);
  return result;
}

/// `asWritten` of a whole document: what is left pending at its end is the root's
/// after-comment.
inline Json::Value asWrittenDocument(const Json::Value& root, bool escapesNonAscii,
                                     bool cutsKeysAtNul, bool keepsComments) {
  CommentFlow flow(keepsComments);
  Json::Value result = asWritten(root, escapesNonAscii, cutsKeysAtNul, flow);
  const std::string after = flow.take();
  if (!after.empty()) result.setComment(after, Json::commentAfter);
  return result;
}

/// A comment text with the indentation removed that a writer puts before each further line
/// starting with "/" of a before-comment: inside a block comment it stays part of the text.
inline std::string withoutAlignment(const std::string& comment) {
  std::string text;
  for (std::size_t i = 0; i < comment.size(); ++i) {
    text += comment[i];
    if (comment[i] != '\n') continue;
    std::size_t next = i + 1;
    while (next < comment.size() && (comment[next] == ' ' || comment[next] == '\t')) ++next;
    if (next < comment.size() && comment[next] == '/') i = next - 1;
  }
  return text;
}

/// The first value, in document order, whose comments differ between two trees of the same
/// shape, described with both sets of comments; empty when there is none.
inline std::string firstCommentDifference(const Json::Value& expected, const Json::Value& read) {
  std::vector<std::pair<const Json::Value*, const Json::Value*>> pending{{&expected, &read}};
  std::vector<std::string> paths{"$"};
  while (!pending.empty()) {
    const Json::Value& want = *pending.back().first;
    const Json::Value& got = *pending.back().second;
    const std::string path = paths.back();
    pending.pop_back();
    paths.pop_back();
    for (const Json::CommentPlacement placement :
         {Json::commentBefore, Json::commentAfterOnSameLine, Json::commentAfter}) {
      if (withoutAlignment(want.getComment(placement)) !=
          withoutAlignment(got.getComment(placement))) {
        return "the value at " + path + ", placement " + std::to_string(placement) +
               ": expected [" + want.getComment(placement) + "], read [" +
               got.getComment(placement) + "]";
      }
    }
    if (want.isObject()) {
      const std::vector<std::string> names = want.getMemberNames();
      for (auto name = names.rbegin(); name != names.rend(); ++name) {
        pending.emplace_back(&want[*name], &got[*name]);
        paths.push_back(path + "." + *name);
      }
    } else if (want.isArray()) {
      for (Json::ArrayIndex i = want.size(); i-- > 0;) {
        pending.emplace_back(&want[i], &got[i]);
        paths.push_back(path + "[" + std::to_string(i) + "]");
      }
    }
  }
  return std::string();
}

/// One writer of the round trip.
struct RoundTripWriter {
  const char* name;
  bool escapesNonAscii;
  bool cutsKeysAtNul;
  bool keepsComments;
  std::function<std::string(const Json::Value&)> write;
};

inline std::string writeWithBuilder(
    const Json::Value& root, const std::vector<std::pair<const char*, Json::Value>>& settings) {
  Json::StreamWriterBuilder builder;
  for (const auto& setting : settings) builder[setting.first] = setting.second;
  return Json::writeString(builder, root);
}

inline const std::vector<RoundTripWriter>& roundTripWriters() {
  static const std::vector<RoundTripWriter> writers{
      {"StreamWriterBuilder", true, false, true,
       [](const Json::Value& root) { return writeWithBuilder(root, {}); }},
      {"StreamWriterBuilder one line", true, false, true,
       [](const Json::Value& root) {
         return writeWithBuilder(root, {{"indentation", ""}});
       }},
      {"StreamWriterBuilder emitUTF8", false, false, true,
       [](const Json::Value& root) {
         return writeWithBuilder(root, {{"emitUTF8", true}});
       }},
      {"StreamWriterBuilder YAML, no comments", true, false, false,
       [](const Json::Value& root) {
         return writeWithBuilder(
             root,
             {{"indentation", "  "}, {"commentStyle", "None"}, {"enableYAMLCompatibility", true}});
       }},
      {"FastWriter", true, false, false,
       [](const Json::Value& root) { return Json::FastWriter().write(root); }},
      {"FastWriter YAML", true, false, false,
       [](const Json::Value& root) {
         Json::FastWriter writer;
         writer.enableYAMLCompatibility();
         writer.omitEndingLineFeed();
         return writer.write(root);
       }},
      {"StyledWriter", true, true, true,
       [](const Json::Value& root) { return Json::StyledWriter().write(root); }},
      {"StyledStreamWriter", true, true, true,
       [](const Json::Value& root) {
         std::ostringstream out;
         Json::StyledStreamWriter().write(out, root);
         return out.str();
       }},
      {"StyledStreamWriter no indentation", true, true, true,
       [](const Json::Value& root) {
         std::ostringstream out;
         Json::StyledStreamWriter("").write(out, root);
         return out.str();
       }},
  };
  return writers;
}

/// Round trip: what a strict reader that allows comments accepts is written by every writer
/// and must read back (strictly with comments, but allowing the repeated names that cutting
/// and re-coding can make) as the tree `asWrittenDocument` predicts, each value with the
/// comments it predicts.
inline void fuzzRoundTrip(const std::uint8_t* data, std::size_t size) {
  const char* begin = reinterpret_cast<const char*>(data);
  const char* end = begin + size;
  Json::CharReaderBuilder strict;
  Json::CharReaderBuilder::strictMode(&strict.settings_);
  strict["allowComments"] = true;
  const std::unique_ptr<Json::CharReader> reader(strict.newCharReader());
  Json::Value root;
  try {
    if (!reader->parse(begin, end, &root, nullptr)) return;
  } catch (const Json::RuntimeError& error) {
    requireStackLimitError(error);
    return;
  }
  Json::CharReaderBuilder back = strict;
  back["rejectDupKeys"] = false;
  const std::unique_ptr<Json::CharReader> backReader(back.newCharReader());
  for (const RoundTripWriter& writer : roundTripWriters()) {
    const std::string text = writer.write(root);
    Json::Value read;
    std::string errors;
    require(backReader->parse(text.data(), text.data() + text.size(), &read, &errors),
            std::string(writer.name) + " wrote text that does not read back: " + errors + text);
    const Json::Value expected =
        asWrittenDocument(root, writer.escapesNonAscii, writer.cutsKeysAtNul, writer.keepsComments);
    require(read == expected,
            std::string(writer.name) + " wrote text that reads back as another tree: " + text);
    const std::string difference = firstCommentDifference(expected, read);
    require(difference.empty(), std::string(writer.name) + " wrote text in which " + difference +
                                    "; the text: " + text);
  }
}

/// Paths on a small tree. Bytes 0 and 1 give the kinds of the five extra arguments (two bits
/// each: none, index, key, key), bytes 2 to 6 their indexes or key letters; the rest is the text.
inline void fuzzPath(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return;
  static const char* const kKeys[] = {"a", "b", "c", ""};
  std::vector<Json::PathArgument> arguments;
  const unsigned kinds = data[0] | unsigned(data[1]) << 8;
  for (unsigned i = 0; i < 5; ++i) {
    const unsigned kind = (kinds >> (2 * i)) & 3u;
    const std::uint8_t detail = data[2 + i];
    if (kind == 0) {
      arguments.emplace_back();
    } else if (kind == 1) {
      arguments.emplace_back(Json::ArrayIndex(detail % 8));
    } else {
      arguments.emplace_back(kKeys[detail % 4]);
    }
  }
  const std::string text(reinterpret_cast<const char*>(data) + 7, size - 7);
  const Json::Path path(text, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]);

  Json::Value tree;
  tree["a"][2]["b"] = 1;
  tree["a"][0] = "x";
  tree["b"]["c"][1] = true;
  tree["c"] = 2.5;
  tree[""] = Json::Value(Json::nullValue);
  tree[std::string("a\0b", 3)] = "nul";
  const Json::Value pristine = tree;
  const Json::Value& constTree = tree;

  const Json::Value& found = path.resolve(constTree);
  const Json::Value marker("default");
  const Json::Value copied = path.resolve(constTree, marker);
  if (&found != &Json::Value::nullSingleton()) {
    require(copied == found, "the two resolve forms disagree");
  } else {
    require(copied.isNull() || copied == marker, "resolve with a default gave another value");
  }
  require(tree == pristine, "resolve changed the tree");

  Json::Value made = pristine;
  try {
    Json::Value& place = path.make(made);
    require(&path.resolve(made) == &place, "resolve does not find what make made");
    const Json::Value afterMake = made;
    require(&path.make(made) == &place, "a second make went elsewhere");
    require(made == afterMake, "a second make changed the tree");
  } catch (const Json::LogicError& error) {
    const std::string message = error.what();
    require(
        message == "in Json::Value::operator[](ArrayIndex): requires arrayValue" ||
            message == "in Json::Value::resolveReference(key, end): requires objectValue" ||
            message == "in Json::Value::operator[](ArrayIndex): index 4294967295 is out of range",
        "make raised " + message);
  }
}

}  // namespace grove_fuzz

#endif  // GROVE_FUZZ_TARGETS_H
