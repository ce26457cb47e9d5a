// libFuzzer driver: random edits of a random commented document through the text editor,
// checked against the same edits of a tree.
#include "fuzz_text_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grove_fuzz::fuzzTextEditor(data, size);
  return 0;
}
