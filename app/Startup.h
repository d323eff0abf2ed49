#pragma once
// The program's life: the application object, the one window, the event loop and the orderly end.

class QApplication;

namespace app {

// Switches off Qt's rescaling for the screen's density before the application object exists: the
// window is laid out in device pixels, one logical pixel is one device pixel.
void UseDevicePixels();

// Version, description, style, the menus' font and the icon of the application object.
void DescribeApplication(QApplication& application);

// Runs the program with `programName` as its only argument; command-line options are never read.
// Returns 0 in every case, after showing any exception that reached it.
int RunOrvantel(char* programName);

} // namespace app
