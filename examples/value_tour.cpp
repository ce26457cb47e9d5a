// A tour of the value tree: build, convert and compare values, print the results.
#include <grove/grove.h>

#include <iostream>

int main() {
  std::cout << "grove " << GROVE_VERSION_STRING << "\n";
  return 0;
}
