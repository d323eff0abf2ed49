#pragma once
// The game's own texts, as Shift-JIS (code page 932) bytes; the window converts them for display.

#include <string_view>

namespace game {

// 時間切れ！ ("time is up"), shown in lblLimit at a time-out.
inline constexpr std::string_view TimeUpText = "\x8E\x9E\x8A\xD4\x90\xD8\x82\xEA\x81\x49";

// 終了です！<LF>ご苦労様でした ("that is the end" / "thank you for your effort"), the end of the game.
inline constexpr std::string_view GameOverText = "\x8F\x49\x97\xB9\x82\xC5\x82\xB7\x81\x49\n"
                                                 "\x82\xB2\x8B\xEA\x98\x4A\x97\x6C\x82\xC5\x82\xB5\x82\xBD";

// The sound of a won trial, relative to the program's folder.
inline constexpr std::string_view WonTrialSound = "help/seikai.wav";

} // namespace game
