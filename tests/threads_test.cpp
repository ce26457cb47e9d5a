// Threads: first use of the process-wide objects at once, separate readers and writers in
// parallel, and one tree read by many threads. Meant to run under ThreadSanitizer.
#include <grove/grove.h>

#include "test_support.h"

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// This count sizes the failure list, the start counter and the loop that creates threads. All
// three must agree: with fewer threads than the counter expects, the counter never reaches 0 and
// every thread spins forever.
constexpr int kThreads = 16;

// Runs `work(index)` on kThreads threads released together, so that their first calls race,
// and returns what each reported (empty for success).
template <typename Work>
std::vector<std::string> runTogether(Work work) {
  std::vector<std::string> failures(kThreads);
  // Number of threads still to arrive. The first arrival takes it from 16 to 15 and spins; the
  // last takes it from 1 to 0, which lets all of them go at once.
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // `i` is captured by value because the loop goes on changing it while threads start. The rest
    // is captured by reference, which holds because every thread is joined before this function
    // returns.
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() != 0) std::this_thread::yield();
      // Each thread writes only its own element of a vector that no longer grows, so no lock is
      // needed. `work` has to report by its return value: an exception leaving it would end the
      // process through std::terminate.
      failures[i] = work(i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  return failures;
}

void expectNoFailure(const std::vector<std::string>& failures) {
  for (std::size_t i = 0; i < failures.size(); ++i) {
    EXPECT_EQ(failures[i], "") << "thread " << i;
  }
}

// Each test runs in its own process, so the key sets and the shared null value are first used
// here, by all threads at once.
TEST(Threads, FirstUseOfTheSharedNullAndBothKeySetsAtOnce) {
  expectNoFailure(runTogether([](int i) -> std::string {
    // Addresses are compared, not values: two distinct nulls would still be equal.
    if (&Json::Value::nullSingleton() != &Json::Value::null) return "two null values";
    // The object is const so that the subscript looks up without inserting the absent member.
    const Json::Value object(Json::objectValue);
    if (&object["absent"] != &Json::Value::nullRef) return "an absent member is not the null";
    Json::CharReaderBuilder readerBuilder;
    Json::StreamWriterBuilder writerBuilder;
    // Even threads add an unknown key and odd ones keep the defaults, so both verdicts are reached
    // in parallel: thread 4 expects false, thread 5 true.
    if (i % 2 == 0) readerBuilder["unknown"] = i;
    Json::Value invalid;
    if (readerBuilder.validate(&invalid) != (i % 2 != 0)) return "reader keys misjudged";
    if (!writerBuilder.validate(nullptr)) return "writer keys misjudged";
    writerBuilder["indentSize"] = 3;
    if (writerBuilder.validate(nullptr)) return "an unknown writer key passed";
    return "";
  }));
}

// A document that differs from thread to thread.
Json::Value documentFor(int thread) {
  Json::Value root;
  root["thread"] = thread;
  root["name"] = "thread " + std::to_string(thread) + " \xC3\xA9";
  for (int i = 0; i < 50; ++i) {
    Json::Value& item = root["items"][i];
    // Unique to the thread and item, so data leaking between threads shows up. Thread 7, item 3
    // gives 7003, the number the path lookup below expects.
    item["value"] = thread * 1000 + i;
    // Most sevenths have no finite binary form, so the trees compare equal only if the writers
    // print enough digits.
    item["ratio"] = i / 7.0;
    item["flags"][0] = i % 2 == 0;
    item["flags"][1] = Json::Value(Json::nullValue);
  }
  root["items"].setComment("// the items", Json::commentBefore);
  return root;
}

TEST(Threads, SeparateReadersAndWritersRunInParallel) {
  expectNoFailure(runTogether([](int thread) -> std::string {
    const Json::Value document = documentFor(thread);
    Json::CharReaderBuilder readerBuilder;
    // One reader of each kind serves all 100 parses of its thread (20 rounds of 5 texts), so state
    // left over from one parse would disturb the next.
    const std::unique_ptr<Json::CharReader> reader(readerBuilder.newCharReader());
    Json::Reader legacy;
    Json::StreamWriterBuilder writerBuilder;
    std::ostringstream styledStream;
    Json::StyledStreamWriter().write(styledStream, document);
    const std::string texts[] = {
        Json::writeString(writerBuilder, document),
        Json::FastWriter().write(document),
        Json::StyledWriter().write(document),
        styledStream.str(),
        document.toStyledString(),
    };
    for (int round = 0; round < 20; ++round) {
      for (const std::string& text : texts) {
        Json::Value read;
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &read, &errors)) return errors;
        if (read != document) return "read back another tree: " + text;
        Json::Value legacyRead;
        if (!legacy.parse(text, legacyRead)) return legacy.getFormattedErrorMessages();
        if (legacyRead != document) return "the legacy reader read another tree: " + text;
      }
    }
    return "";
  }));
}

TEST(Threads, OneTreeIsReadByManyThreadsAtOnce) {
  // Const, so that each lookup takes the read-only overload; a subscript that inserted "missing"
  // would change the tree under the other threads.
  const Json::Value shared = documentFor(7);
  const std::string expected = Json::writeString(Json::StreamWriterBuilder(), shared);
  // The `%` takes the argument 3, so the path leads to items[3].value.
  const Json::Path path(".items[%].value", Json::PathArgument(3));
  expectNoFailure(runTogether([&](int) -> std::string {
    for (int round = 0; round < 20; ++round) {
      if (Json::writeString(Json::StreamWriterBuilder(), shared) != expected) return "text";
      if (Json::Value(shared) != shared) return "copy";
      if (path.resolve(shared).asInt() != 7003) return "path";
      if (!shared["missing"].isNull() || !shared["items"][500].isNull()) return "lookup";
      int members = 0;
      for (auto it = shared.begin(); it != shared.end(); ++it) ++members;
      // The members are thread, name and items.
      if (members != 3) return "iteration";
    }
    return "";
  }));
}

}  // namespace
