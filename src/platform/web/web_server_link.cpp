#include "platform/web/web_server_link.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// The page side lives in web_host.js (Module.twServer). The strings are
// read before the first await: the program's memory may grow meanwhile.
EM_ASYNC_JS(int, tw_web_server_get, (const char* address, int size), {
  return await Module.twServer.get(UTF8ToString(address, size));
});
EM_ASYNC_JS(int, tw_web_server_deliver,
            (const char* address, int addressSize, const char* key, int keySize, const char* json, int jsonSize), {
  const a = UTF8ToString(address, addressSize);
  const k = UTF8ToString(key, keySize);
  const j = UTF8ToString(json, jsonSize);
  return await Module.twServer.deliver(a, k, j);
});
// The body of the last answer: its size, then its bytes copied out.
EM_JS(int, tw_web_server_answer_size, (), { return Module.twServer.answer.length; });
EM_JS(void, tw_web_server_answer_copy, (char* to), {
  HEAPU8.set(Module.twServer.answer, to);
  Module.twServer.answer = new Uint8Array(0);
});
EM_JS(int, tw_web_server_waiting, (), { return Module.twServer.waiting; });
// Each text is handed over in memory the program frees.
EM_JS(char*, tw_web_server_new_key, (), {
  const key = Module.twServer.newKey();
  const size = lengthBytesUTF8(key) + 1;
  const to = _malloc(size);
  stringToUTF8(key, to, size);
  return to;
});
EM_JS(char*, tw_web_records_place, (int part), {
  const place = Module.recordsPlace || {};
  const text = part === 0 ? Module.twRecords.directory : part === 1 ? (Module.twRecords.onServer ? "1" : "")
                                                                   : String(place.address || "");
  const size = lengthBytesUTF8(text) + 1;
  const to = _malloc(size);
  stringToUTF8(text, to, size);
  return to;
});

namespace tw {
namespace {

int Size(std::string_view text) { return static_cast<int>(text.size()); }

ServerAnswer Answered(int status) {
  ServerAnswer answer;
  answer.status = status;
  answer.body.resize(static_cast<std::size_t>(tw_web_server_answer_size()));
  tw_web_server_answer_copy(answer.body.data());
  return answer;
}

std::string Taken(char* text) {
  const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return text ? std::string(text) : std::string();
}

}  // namespace

ServerAnswer WebServerLink::Get(std::string_view address) {
  return Answered(tw_web_server_get(address.data(), Size(address)));
}

ServerAnswer WebServerLink::Deliver(std::string_view address, std::string_view key, std::string_view json) {
  return Answered(tw_web_server_deliver(address.data(), Size(address), key.data(), Size(key), json.data(), Size(json)));
}

int WebServerLink::Waiting() { return tw_web_server_waiting(); }

std::string WebServerLink::NewKey() { return Taken(tw_web_server_new_key()); }

WebRecordsPlace PageRecordsPlace() {
  return {Taken(tw_web_records_place(0)), !Taken(tw_web_records_place(1)).empty(), Taken(tw_web_records_place(2))};
}

}  // namespace tw
