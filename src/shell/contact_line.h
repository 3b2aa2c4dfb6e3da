// The line under the background text that tells the player where the
// records are, so that Score and the archives can be found outside the game.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/language.h"

namespace tw {

// `directory` as a player would type it: from ~ when it is the home
// directory or lies inside it, otherwise as it is. An empty or relative
// `home`, or the root, shortens nothing.
std::string DirectoryForPlayer(const std::filesystem::path& directory, const std::filesystem::path& home);

// The contact line in code page 437, at most `columns` characters: the
// records' names and the directory they are in (UTF-8, as the program chose
// it), or, with no directory, the browser that keeps them. A directory too
// long for the row loses its beginning to "...": its end names the game's
// own folder.
std::string ContactLine(Language language, std::string_view directory, int columns);

}  // namespace tw
