// The settings of examples/config.json as C++ structs, declared for the typed conversions.
#ifndef GROVE_EXAMPLES_SERVICE_CONFIG_H
#define GROVE_EXAMPLES_SERVICE_CONFIG_H

#include <grove/convert.h>

#include <string>
#include <vector>

namespace service {

struct Server {
  std::string host;
  unsigned short port = 0;  // a number outside 0 to 65535 is an error naming "/server/port"
};
GROVE_DEFINE_FIELDS(Server, host, port)

struct Config {
  Server server;
  std::string logLevel;
  int workers = 1;
  std::vector<std::string> features;
  double ratio = 1.0;
};
GROVE_DEFINE_FIELDS(Config, server, logLevel, workers, features, ratio)

}  // namespace service

#endif  // GROVE_EXAMPLES_SERVICE_CONFIG_H
