// The edit case: a configuration-like document (indented, commented, one record per element)
// grown to the size asked for, one number near its middle replaced through Json::TextEditor.
#include "edit_case.h"

#include <grove/grove.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace bench {
namespace {

// Generates a document, then in each repetition times four steps: opening the editor on a fresh
// copy, replacing one number, copying the bytes plainly and writing the tree anew. The last two
// are yardsticks for the edit. Generation stops after the record that reaches the size asked for,
// so the text ends slightly larger. A result of the wrong size returns 1 before anything is
// printed.
std::string commentedDocument(std::size_t bytes) {
  std::string text =
      "// Generated records; every tenth carries a comment.\n{\n    \"records\": [\n";
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    if (i > 0) text += ",\n";
    if (i % 10 == 0) text += "        // record " + std::to_string(i) + "\n";
    text += "        {\"id\": " + std::to_string(i) + ", \"name\": \"item-" + std::to_string(i) +
            "\", \"ratio\": 1.50, \"tags\": [\"a\", \"b\"]}";
  }
  text += "\n    ]\n}\n";
  return text;
}

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // An even count takes the upper middle value without averaging; an empty list is not allowed, so
  // at least one repetition is needed.
  return values[values.size() / 2];
}

}  // namespace

int runEdit(std::size_t megabytes, int reps) {
  using Clock = std::chrono::steady_clock;
  const std::string document = commentedDocument(megabytes * 1000000);
  Json::Value tree;
  {
    // The probe editor is gone before the repetitions start; the tree stays to supply the record
    // count.
    Json::TextEditor probe(document);
    tree = probe.root();
  }
  const Json::ArrayIndex middle = tree["records"].size() / 2;
  const Json::Pointer at("/records/" + std::to_string(middle) + "/id");
  std::vector<double> parse, edit, copy, rewrite;
  for (int rep = 0; rep < reps; ++rep) {
    // Copied before the clock starts and then moved in, so the parse figure leaves this copy out.
    std::string text = document;
    Clock::time_point start = Clock::now();
    Json::TextEditor editor(std::move(text));
    parse.push_back(milliseconds(Clock::now() - start));
    start = Clock::now();
    editor.replace(at, Json::Value(-1));
    edit.push_back(milliseconds(Clock::now() - start));
    // A record's id equals its index, so "-1" replaces the digits of `middle`: for 5000 the text
    // changes by -4 + 2 bytes.
    if (editor.text().size() != document.size() - std::to_string(middle).size() + 2) return 1;
    start = Clock::now();
    std::string plain(document);
    copy.push_back(milliseconds(Clock::now() - start));
    if (plain.size() != document.size()) return 1;
    Json::StreamWriterBuilder writer;
    // The writer is set up outside the timing; its four-space indentation matches the generated
    // text.
    writer["indentation"] = "    ";
    start = Clock::now();
    const std::string written = Json::writeString(writer, editor.root());
    rewrite.push_back(milliseconds(Clock::now() - start));
    if (written.empty()) return 1;
  }
  const double mb = static_cast<double>(document.size()) / 1e6;
  std::cout << "## Edit of one value in a " << mb << " MB document\n\n"
            << "A commented, indented document of " << tree["records"].size()
            << " records; `TextEditor::replace` of one number near the middle. Medians of " << reps
            << " repetitions.\n\n"
            << "| step | ms | MB/s |\n|---|---:|---:|\n";
  const auto row = [&](const char* name, const std::vector<double>& times) {
    // A time of zero prints 0 MB/s instead of dividing by it.
    const double ms = median(times);
    std::cout << "| " << name << " | " << ms << " | " << (ms > 0 ? mb / (ms / 1000) : 0) << " |\n";
  };
  row("parse (`TextEditor` construction)", parse);
  row("edit (`replace`: the new text, one copy of the bytes)", edit);
  row("reference: a plain copy of the bytes (`std::string`)", copy);
  row("reference: writing the whole tree anew (what `--reformat` costs)", rewrite);
  return 0;
}

}  // namespace bench
