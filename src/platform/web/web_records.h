// The records directory of a web page (/records in the page's file system,
// or one of a class's), read in from the browser's storage before the
// program starts.
#pragma once

#include "platform/web/synced_files.h"

namespace tw {

// The browser's storage (Module.twRecords): a store waits until the
// directory is stored and says why it could not be (full, refused,
// unusable); the queue is the one the page's own writes take their turns in.
class WebRecordsStorage final : public SyncedFiles::Storage {
 public:
  FileStatus Store() override;
  void Enter() override;
  void Leave() override;
};

}  // namespace tw
