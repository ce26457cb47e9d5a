// Leaks an object of one member on purpose: the leak checker must report its member map and the
// member's node. The value itself lives in static storage, wiped once the member is in, so that
// the map and the node are all that is lost.
#include <grove/value.h>

#include <cstring>
#include <new>

int main() {
  alignas(Json::Value) static unsigned char storage[sizeof(Json::Value)];
  Json::Value* object = new (storage) Json::Value(Json::objectValue);
  (*object)[Json::StaticString("member")] = 1;
  std::memset(storage, 0, sizeof storage);
  return 0;
}
