// The one-value work of the grove tool: --get, --put and --delete on a document's tree.
#ifndef GROVE_TOOLS_EDITS_H
#define GROVE_TOOLS_EDITS_H

#include "cli_options.h"

#include <grove/reader.h>
#include <grove/value.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace grove_cli {

/// A pointer that does not fit the document; `what()` names the pointer.
class EditError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Makes each edit in order. `put` gives the value at the pointer (made, with every container
/// on the way, when missing) the payload of the edit's value: a value that was there keeps its
/// own comments, a new one takes those of the edit's value. `remove` takes the value out of its
/// container; `patch` and `merge` apply their patch document (RFC 6902, all or nothing; RFC
/// 7396). Throws `EditError` for a pointer that does not fit or a patch that fails, naming the
/// failing operation (the tree may then hold part of the edits, and must not be written).
void applyEdits(const std::vector<Edit>& edits, Json::Value& root);

/// Makes each edit in order on the document's text, so that only the bytes of the edits change
/// (`Json::TextEditor`): `put` replaces the value that is there, or adds it with every
/// container on the way that is missing (a null on the way becomes one); `remove` takes it out.
/// `text` is the whole input, a byte-order mark included. Throws `EditError` for a pointer that
/// does not fit, or an edit the text editor refuses, naming `--reformat`.
std::string editText(const std::vector<Edit>& edits, std::string text,
                     const Json::CharReaderBuilder& reader);

/// The value `pointer` names. Throws `EditError` when there is none.
const Json::Value& findValue(const Json::Pointer& pointer, const Json::Value& root);

}  // namespace grove_cli

#endif  // GROVE_TOOLS_EDITS_H
