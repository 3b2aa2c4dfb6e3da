#include "platform/web/screen_text.h"

#include <string_view>

#include "platform/screen_model.h"
#include "text/cp437.h"

namespace tw {

std::string ScreenText(const Frame& frame) {
  if (frame.text == nullptr || frame.columns <= 0 || frame.columns > frame.textStride) return {};
  std::string out;
  for (int row = 0; row < ScreenModel::kRows; ++row) {
    const auto* start = reinterpret_cast<const char*>(frame.text) + row * frame.textStride;
    out += Cp437ToUtf8(std::string_view(start, static_cast<std::size_t>(frame.columns)));
    out += '\n';
  }
  return out;
}

}  // namespace tw
