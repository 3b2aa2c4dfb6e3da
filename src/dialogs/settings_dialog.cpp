#include "dialogs/settings_dialog.h"

#include <string>
#include <string_view>

#include "catalogue/message_catalogue.h"
#include "dialogs/dialog_page.h"
#include "game/game.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "text/numeric_value.h"

namespace tw {
namespace {

constexpr int kSoundMenuRow = 4;

void Line(Display& display, std::string_view text) { display.WriteText(text, true); }

// The four sound settings, chosen by one key. The key itself is the choice:
// its value is stored unchecked, so a key that is not a digit gives 0, which
// the run treats like the normal setting.
void SoundMenu(Game& game, Language language) {
  Display& display = game.platform.display;
  display.ClearScreen();
  display.MoveCursor(kSoundMenuRow, 1);
  Line(display, MessageCatalogue::text(Message::SoundMenuTitle, language));
  Line(display, {});
  for (const Message item : kSoundItems) Line(display, MessageCatalogue::text(item, language));
  // The French menu runs its prompt on straight after the last choice.
  if (language != Language::French) Line(display, {});
  Line(display, MessageCatalogue::text(Message::SoundMenuPrompt, language));
  game.state.SoundMode = NumericValue(game.platform.keyboard.WaitKey());
}

}  // namespace

void EditSettings(Game& game) {
  Display& display = game.platform.display;
  Keyboard& keyboard = game.platform.keyboard;
  const Language language = GameLanguage(game);

  ShowDialogPage(game);
  Line(display, MessageCatalogue::text(Message::SettingsTitle, language));
  Line(display, {});
  Line(display, MessageCatalogue::text(Message::SettingsCurveLetterQuestion, language));
  game.state.LabelCurves = IsSettingsYesAnswer(language, keyboard.WaitKey()) ? 1.0f : 0.0f;

  Line(display, {});
  Line(display, {});
  Line(display, MessageCatalogue::text(Message::SettingsSoundQuestion, language));
  if (IsSettingsYesAnswer(language, keyboard.WaitKey())) SoundMenu(game, language);

  ReturnToChartPage(game);
}

}  // namespace tw
