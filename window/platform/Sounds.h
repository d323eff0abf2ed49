#pragma once
// The program's sounds. None of them reports a failure or throws: a machine without a sound server,
// sound theme or sound file plays less, and the game goes on the same.

#include <QString>

namespace platform {

// Plays a sine tone and returns when its duration has passed on the steady clock: never earlier,
// and not measurably later, whatever the sound server does (none, slow or hung: the tone is then
// silent, or cut short, but the call still lasts its duration). Durations of 0 or less return at
// once; frequencies outside 37 … 32767 Hz are silent for the duration.
void Beep(int frequencyHz, int durationMs);

enum class EventSound {
    Warning, // the desktop's "dialog-warning": a wrong click
    Bell,    // the desktop's "bell": a correct click
};

// Plays a desktop event sound and returns at once. Where the desktop has no such sound, the
// display's bell rings instead (unless the user has switched event sounds off).
void MessageBeep(EventSound sound);

// Starts playing a WAV file and returns at once; a new file sound replaces one still playing.
// A file that cannot be played gives the desktop's "bell" instead, as a default sound.
void PlaySoundFileAsync(const QString& path);

} // namespace platform
