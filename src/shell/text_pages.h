// The help and background texts of main-menu choices 5 and 6: a text that
// passes its signature check is shown through the pager, any other gets a
// screen that names the file it could not find. Under a shown text the game
// writes, after an empty row, where the records are (background only) and
// the way back to the menu; the text files end with their last paragraph.
#pragma once

namespace tw {

struct Game;

void ShowHelpText(Game& game);
void ShowBackgroundText(Game& game);

}  // namespace tw
