// The program's entry. No command-line argument is read: only the program's own name reaches Qt, so
// extra text on the command line changes nothing.

#include "app/Startup.h"

int main(int argc, char** argv) {
    static char fallbackName[] = "orvantel";
    return app::RunOrvantel(argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName);
}
