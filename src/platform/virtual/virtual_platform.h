// The whole in-memory platform but the files and the pager: a virtual host,
// the shared models over it (its log hears the speaker), and a fixed clock.
#pragma once

#include "platform/platform_models.h"
#include "platform/virtual/virtual_clock.h"
#include "platform/virtual/virtual_host.h"

namespace tw {

class VirtualPlatform {
 public:
  VirtualPlatform() : models(host, &host) {}
  VirtualPlatform(const VirtualPlatform&) = delete;
  VirtualPlatform& operator=(const VirtualPlatform&) = delete;

  VirtualHost host;
  PlatformModels models;
  VirtualClock clock;
};

}  // namespace tw
