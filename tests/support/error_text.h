// The reader's error text as the tests expect it, built in one place: "* Line L, Column C", the
// message indented by two spaces, and "See Line l, Column c for detail." for an error that
// names its exact byte. The messages are written out here with their codes, so that a test
// states both; no gtest, so that the fuzz targets can use it too.
#ifndef GROVE_ERROR_TEXT_H
#define GROVE_ERROR_TEXT_H

#include <grove/reader.h>

#include <string>
#include <vector>

namespace grove_test {

/// The text of one error at `line`, `column`.
inline std::string errorText(Json::Int64 line, Json::Int64 column, const std::string& message) {
  return "* Line " + std::to_string(line) + ", Column " + std::to_string(column) + "\n  " +
         message + "\n";
}

/// The text of one error whose exact byte is at `detailLine`, `detailColumn`.
inline std::string errorText(Json::Int64 line, Json::Int64 column, const std::string& message,
                             Json::Int64 detailLine, Json::Int64 detailColumn) {
  return errorText(line, column, message) + "See Line " + std::to_string(detailLine) + ", Column " +
         std::to_string(detailColumn) + " for detail.\n";
}

/// The text of a list of records, as the reader formats them.
inline std::string errorText(const std::vector<Json::ReaderError>& records) {
  std::string text;
  for (const Json::ReaderError& record : records) {
    text += record.hasDetail ? errorText(record.start.line, record.start.column, record.message,
                                         record.detail.line, record.detail.column)
                             : errorText(record.start.line, record.start.column, record.message);
  }
  return text;
}

/// A message of the reader with its code.
struct ReaderMessage {
  Json::ReaderErrorCode code;
  std::string text;
};

using Code = Json::ReaderErrorCode;
const ReaderMessage kValueExpected{Code::valueExpected,
                                   "Syntax error: value, object or array expected."};
const ReaderMessage kArraySeparatorExpected{Code::arraySeparatorExpected,
                                            "Missing ',' or ']' in array declaration"};
const ReaderMessage kMemberNameExpected{Code::memberNameExpected,
                                        "Missing '}' or object member name"};
const ReaderMessage kColonExpected{Code::colonExpected, "Missing ':' after object member name"};
const ReaderMessage kObjectSeparatorExpected{Code::objectSeparatorExpected,
                                             "Missing ',' or '}' in object declaration"};
const ReaderMessage kExtraText{Code::extraText, "Extra non-whitespace after JSON value."};
const ReaderMessage kBadEscape{Code::badEscape, "Bad escape sequence in string"};
const ReaderMessage kRootNotContainer{
    Code::rootNotContainer, "A valid JSON document must be either an array or an object value."};

/// The errors a parse is expected to report: their text, and their codes in order.
struct ExpectedErrors {
  std::string text;
  std::vector<Json::ReaderErrorCode> codes;

  bool empty() const { return codes.empty(); }
};

inline ExpectedErrors operator+(ExpectedErrors first, const ExpectedErrors& second) {
  first.text += second.text;
  first.codes.insert(first.codes.end(), second.codes.begin(), second.codes.end());
  return first;
}

/// One expected error of `message` at `line`, `column`.
inline ExpectedErrors expectedError(Json::Int64 line, Json::Int64 column,
                                    const ReaderMessage& message) {
  return ExpectedErrors{errorText(line, column, message.text), {message.code}};
}

/// One expected error of `message` at `line`, `column`, naming the byte at `detailLine`,
/// `detailColumn`.
inline ExpectedErrors expectedError(Json::Int64 line, Json::Int64 column,
                                    const ReaderMessage& message, Json::Int64 detailLine,
                                    Json::Int64 detailColumn) {
  return ExpectedErrors{errorText(line, column, message.text, detailLine, detailColumn),
                        {message.code}};
}

}  // namespace grove_test

#endif  // GROVE_ERROR_TEXT_H
