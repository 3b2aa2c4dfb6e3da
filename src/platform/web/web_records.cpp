#include "platform/web/web_records.h"

#include <emscripten.h>

#include <array>
#include <string>

EM_ASYNC_JS(int, tw_web_store_records, (char* reason, int size), {
  const why = await Module.twRecords.store();
  stringToUTF8(why, reason, size);
  return why ? 1 : 0;
});

EM_ASYNC_JS(void, tw_web_enter_records, (), { await Module.twRecords.enter(); });

EM_JS(void, tw_web_leave_records, (), { Module.twRecords.leave(); });

namespace tw {

FileStatus WebRecordsStorage::Store() {
  std::array<char, 256> reason{};
  if (tw_web_store_records(reason.data(), static_cast<int>(reason.size())) == 0) return {};
  return {false, reason.data()};
}

void WebRecordsStorage::Enter() { tw_web_enter_records(); }

void WebRecordsStorage::Leave() { tw_web_leave_records(); }

}  // namespace tw
