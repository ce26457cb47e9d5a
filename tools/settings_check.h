// The values that each reader and writer setting takes, checked before any builder sees them.
#ifndef GROVE_TOOLS_SETTINGS_CHECK_H
#define GROVE_TOOLS_SETTINGS_CHECK_H

#include <grove/value.h>

#include <string>
#include <vector>

namespace grove_cli {

/// Whether `key` is a setting of the reader or the writer.
enum class SettingOwner { reader, writer, none };
SettingOwner settingOwner(const std::string& key);

/// Empty when the setting `key` takes `value`; otherwise the sentence saying what it takes, as
/// "stackLimit takes a whole number from 1 to 4294967295". The kind of each setting (flag,
/// count or text) is the kind of its default in the builders, and the texts of a choice are the
/// writer's own; the texts "indentation" takes, the smallest counts and the settings the tool
/// fixes are the tool's.
std::string settingProblem(const std::string& key, const Json::Value& value);

/// The texts the writer setting `key` takes when it is one of a few choices, in the writer's
/// order (as "All", "None" for "commentStyle"); empty for every other setting.
std::vector<std::string> settingChoices(const std::string& key);

/// The names of every reader setting and every writer setting, for the message about an
/// unknown one.
std::string knownSettingsText();

}  // namespace grove_cli

#endif  // GROVE_TOOLS_SETTINGS_CHECK_H
